// The reference of the start-up benchmark: an empty Qt main window of the program's client size,
// built with the same compiler, flags and Qt as the program.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Empty");
    window.resize(618, 526);
    window.show();
    return QApplication::exec();
}
