// Orbisk: start-up is built in app/Startup; this file only hands over to it.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
