// The yardstick of the start-up benchmark: the smallest Qt Widgets program
// that shows a window (a main window with a menu bar and a label).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Startup-Bare-Window"));
  window.menuBar()->addMenu(QStringLiteral("Fichier"));
  window.setCentralWidget(new QLabel(QStringLiteral("0 x 0")));
  window.resize(250, 120);
  window.show();
  return QApplication::exec();
}
