// main() of the Qt test programs: one QApplication for all tests, the pictures loaded.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  Q_INIT_RESOURCE(kitemail);
  // Test discovery runs the program without the tests' environment: never ask for a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
