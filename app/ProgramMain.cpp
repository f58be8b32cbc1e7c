// The program entry: the application with its title, the windows in their start-up order, and
// the message loop.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/Main.h"
#include "app/MainProgram.h"
#include "app/QuitSignals.h"
#include "platform/ShellFolders.h"
#include "resources/ProgramResources.h"
#include "rules/StringSource.h"
#include "table/scene/Location.h"

namespace {

void CancelModalWindows() {
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(pallow::kProgramTitle);
    try {
        pallow::SetProgramStrings(&pallow::ProgramResources());
        pallow::PallowProgram program(pallow::ProgramFolderPath());
        // A logout or a kill closes the program as File > Quit does: a box or dialog that is up
        // is cancelled first, and the window closes once its loop has ended.
        pallow::QuitSignals quitSignals([&program] {
            CancelModalWindows();
            QTimer::singleShot(0, &program.Main(), [&program] { program.Main().Quit1Click(); });
        });
        program.Main().show();
        if (program.Main().StartFailed()) return 1;
        const int result = QApplication::exec();
        return program.Main().StartFailed() ? 1 : result;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, pallow::kProgramTitle, e.what());
        std::fprintf(stderr, "Zorrin's Pallow: %s\n", e.what());
        return 0;
    }
}
