// Taldrift: the desktop game.

#include <QApplication>
#include <QCoreApplication>

#include "platform/qt/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Taldrift"));
  QGuiApplication::setDesktopFileName(QStringLiteral("taldrift"));

  taldrift::MainWindow window;
  // Exit ends the program at once, with nothing to save or ask.
  QObject::connect(&window, &taldrift::MainWindow::ExitRequested, &app,
                   [] { QCoreApplication::exit(0); });
  window.ShowAndStart();
  return QApplication::exec();
}
