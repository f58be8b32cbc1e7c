// The program entry: the application with its title, the windows in their start-up order, and
// the message loop.

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "app/Main.h"
#include "app/MainProgram.h"
#include "platform/ShellFolders.h"
#include "resources/ProgramResources.h"
#include "rules/StringSource.h"
#include "table/scene/Location.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(pallow::kProgramTitle);
    try {
        pallow::SetProgramStrings(&pallow::ProgramResources());
        pallow::PallowProgram program(pallow::ProgramFolderPath());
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
