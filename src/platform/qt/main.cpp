// Taldrift: the desktop game.

#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "platform/qt/main_window.h"
#include "platform/qt/no_display.h"

int main(int argc, char* argv[]) {
  // Without a display Qt cannot start at all; the player is told how to run
  // the game instead of reading Qt's abort text.
  std::unique_ptr<QApplication> app = taldrift::StartApplication(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Taldrift"));
  QGuiApplication::setDesktopFileName(QStringLiteral("taldrift"));

  taldrift::MainWindow window;
  // Exit ends the program at once, with nothing to save or ask.
  QObject::connect(&window, &taldrift::MainWindow::ExitRequested, app.get(),
                   [] { QCoreApplication::exit(0); });
  window.ShowAndStart();
  return QApplication::exec();
}
