#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "picture.h"
#include "testutil.h"

int main(int argc, char** argv)
{
    // Tests never touch the user's configuration: everything below XDG_DATA_HOME goes
    // into a folder of this run.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvatel");
    // A decoding's limit of processor time is a property of the machine's speed: tests give
    // every decoding ample time (a sanitizer build decodes many times slower), and those of the
    // limit itself set their own.
    TPicture::DecodeTimeLimitNs() = qint64(600) * 1'000'000'000;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
