// Vorla 2: start-up of the program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* client = new QWidget(&window);
    client->setFixedSize(630, 530);
    window.setCentralWidget(client);
    window.setWindowTitle("Vorla 2");
    window.show();
    return app.exec();
}
