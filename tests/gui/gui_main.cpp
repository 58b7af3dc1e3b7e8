// One QApplication for all GUI tests. Any warning Qt prints fails the test
// that was running: a broken paint device, a bad geometry or a failed image
// allocation all show up this way.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace {

void FailOnQtWarning(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The offscreen platform has no stacking order; on a desktop raise() works.
  if (message == QLatin1String("This plugin does not support raise()")) return;
  // Nor does it take a new top-level window's size hints (the flight log).
  if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  ADD_FAILURE() << "Qt said: " << message.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs this program outside ctest's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  qInstallMessageHandler(FailOnQtWarning);
  return RUN_ALL_TESTS();
}
