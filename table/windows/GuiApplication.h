#pragma once
// Qt's text and font machinery needs a QGuiApplication, even where nothing is shown.

namespace pallow {

// Makes one when the process has none, offscreen unless a platform is chosen; throws
// std::logic_error ("<user> needs a QGuiApplication") when the process's application is a plain
// QCoreApplication.
void EnsureGuiApplication(const char* user);

}  // namespace pallow
