#include "table/windows/GuiApplication.h"

#include <QGuiApplication>
#include <stdexcept>
#include <string>

namespace pallow {

void EnsureGuiApplication(const char* user) {
    if (QCoreApplication::instance() != nullptr) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            throw std::logic_error(std::string(user) + " needs a QGuiApplication");
        return;
    }
    // Text needs no window: without a platform chosen, draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pallow";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; a static object would be destroyed after Qt's own globals.
    new QGuiApplication(argc, argv);
}

}  // namespace pallow
