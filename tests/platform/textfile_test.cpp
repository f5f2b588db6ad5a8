#include <QStringDecoder>
#include "platform/textfile.h"

#include <gtest/gtest.h>

TEST(Codec, Windows1252IsAvailable) {
    QStringDecoder dec("windows-1252");
    EXPECT_TRUE(dec.isValid());
}
