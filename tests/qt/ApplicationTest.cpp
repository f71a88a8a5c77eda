/*
 * Checks two helpers that need no window: the title derived from an executable's path, and the
 * JPEG decoder fed from memory. The decoder tests share a fixture that reads the background
 * picture from the source tree for each test. One test decodes it whole, the other hands over
 * shortened, overwritten and empty data and expects EJpegError.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "app/JpegPicture.h"
#include "app/qt/ApplicationTitle.h"

TEST(ApplicationTitle, IsTheExecutableNameCutAtTheFirstDotAndLowerCasedAfterItsFirstLetter)
{
    // /opt/x.y/VELMORIA.tar.gz gives Velmoria: the folders go first, so the dot in x.y cuts
    // nothing, and the first letter keeps the case it had.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"PATCHER.EXE", "Patcher"},
        {"/usr/bin/Velmoria", "Velmoria"},
        {"/opt/x.y/VELMORIA.tar.gz", "Velmoria"},
        {"velmoria", "velmoria"},
        {"/home/a/ÉDITEUR", "Éditeur"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title))
            << c.path;
}

class JpegPictureTest : public testing::Test {
protected:
    QByteArray jpeg = [] {
        QFile file(QStringLiteral(VELMORIA_SOURCE_DIR "/resources/background.jpg"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(jpeg.data()); }
};

TEST_F(JpegPictureTest, BackgroundDecodesTo640By480With3Components)
{
    const TJpegPicture picture = DecodeJpeg(Data(), jpeg.size());
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_EQ(picture.components, 3);
    EXPECT_EQ(picture.pixels.size(), 640u * 480u * 3u);
}

TEST_F(JpegPictureTest, DamagedDataRaisesAnErrorInsteadOfEndingTheProcess)
{
    QByteArray garbage = jpeg;
    // Bytes 200 to 599 are overwritten and the length stays the same, so the size gives no hint of
    // the damage.
    garbage.replace(200, 400, QByteArray(400, '\x55'));
    const std::vector<QByteArray> damaged = {jpeg.left(jpeg.size() / 2), jpeg.left(100), garbage,
                                             QByteArray("not a picture"), QByteArray()};
    for (const QByteArray& bytes : damaged) {
        EXPECT_THROW(DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                     EJpegError)
            << bytes.size();
    }
}
