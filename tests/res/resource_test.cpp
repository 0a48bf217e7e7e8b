// The icon reaches the executable as a Qt resource under IDR_MAINFRAME and Qt can read all of
// its images; an id without an icon gives a null handle.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <map>

#include "platform/window/winapp.h"
#include "res/feeder_dialog.h"
#include "res/resource.h"

TEST(IconResource, CompiledInAndReadableWithAllNineImages) {
  int argc = 1;
  char name[] = "res_tests";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);  // image format plugins

  EXPECT_NE(LoadIconResource(IDR_MAINFRAME), nullptr);
  EXPECT_EQ(LoadIconResource(IDR_MAINFRAME), LoadIconResource(IDR_MAINFRAME));
  EXPECT_EQ(LoadIconResource(IDR_MAINFRAME + 1), nullptr);

  QImageReader reader(QString::fromLatin1(kFeederIconResource));
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  ASSERT_EQ(reader.imageCount(), 9);
  std::map<int, int> imagesPerSize;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << "image " << i;
    EXPECT_EQ(image.width(), image.height());
    ++imagesPerSize[image.width()];
  }
  EXPECT_EQ(imagesPerSize, (std::map<int, int>{{16, 3}, {32, 3}, {48, 3}}));
}
