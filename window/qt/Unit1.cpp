#include "window/qt/Unit1.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "app/qt/Application.h"
#include "app/qt/FileDialog.h"
#include "window/FormScaling.h"
#include "app/JpegPicture.h"
#include "files/ChangeFileExt.h"
#include "patch/PatchFile.h"

namespace {

const QString FontFace = QStringLiteral("ＭＳ Ｐゴシック");
// Where the window's own face is missing (everywhere but Japanese Windows), a proportional
// Japanese gothic designed to its widths stands in.
const QStringList FontStandIns = {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                  QStringLiteral("IPAexGothic"),
                                  QStringLiteral("Noto Sans CJK JP")};

QPixmap BackgroundPicture()
{
    QFile file(QStringLiteral(":/resources/background.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        throw EJpegError("the background picture is missing from the program");
    const QByteArray bytes = file.readAll();
    const TJpegPicture picture =
        DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
    const QImage image(picture.pixels.data(), picture.width, picture.height,
                       picture.width * picture.components, QImage::Format_RGB888);
    return QPixmap::fromImage(image); // a deep copy: the pixels go with `picture`
}

} // namespace

TForm1::TForm1(TApplication& application) : Application(application)
{
    // The designed face's text height equals its character height; a stand-in's taller line
    // spacing is no reason to rescale the layout.
    const int pixelsPerInch = qRound(screen()->logicalDotsPerInchY());
    const TFormScaling scale =
        TFormScaling::For(pixelsPerInch, [](int fontHeight) { return fontHeight; });
    SetUpWindow(scale);
    CreateControls(scale);

    OpenDialog1 = std::make_unique<TFileDialog>(
        TFileDialog::TKind::Open, QStringLiteral("PDFファイル"), QStringLiteral("*.pdf"), this);
    SaveDialog1 = std::make_unique<TFileDialog>(
        TFileDialog::TKind::Save, QStringLiteral("PDFファイル"), QStringLiteral("*.PDF"), this);
}

void TForm1::SetUpWindow(const TFormScaling& scale)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmoria"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/icon16.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    QFont::insertSubstitutions(FontFace, FontStandIns);
    QFont font(FontFace);
    font.setPixelSize(scale.fontHeight);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    setFixedSize(scale(640), scale(480));
    move(192, 114);
}

void TForm1::CreateControls(const TFormScaling& scale)
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, width(), height());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(BackgroundPicture());

    Button1 = MakeButton("Button1", QStringLiteral("入力ファイル"), &TForm1::Button1Click);
    Button1->setGeometry(scale(8), scale(8), scale(75), scale(20));
    Edit1 = MakeEdit("Edit1");
    Edit1->setGeometry(scale(88), scale(8), scale(449), scale(20));
    Button2 = MakeButton("Button2", QStringLiteral("出力ファイル"), &TForm1::Button2Click);
    Button2->setGeometry(scale(8), scale(32), scale(75), scale(20));
    Edit2 = MakeEdit("Edit2");
    Edit2->setGeometry(scale(88), scale(32), scale(449), scale(20));
    Button3 = MakeButton("Button3", QStringLiteral("処理実行"), &TForm1::Button3Click);
    Button3->setGeometry(scale(424), scale(64), scale(75), scale(25));

    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Button2);
    setTabOrder(Button2, Edit2);
    setTabOrder(Edit2, Button3);
}

QPushButton* TForm1::MakeButton(const char* name, const QString& caption, void (TForm1::*handler)())
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false); // Enter in a path box starts nothing
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Application.Handle([this, handler] { (this->*handler)(); }); });
    return button;
}

QLineEdit* TForm1::MakeEdit(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    if (OpenDialog1->Execute())
        Edit1->setText(OpenDialog1->FileName());
}

void TForm1::Button2Click()
{
    if (SaveDialog1->Execute())
        Edit2->setText(
            QString::fromStdString(ChangeFileExt(SaveDialog1->FileName().toStdString(), ".pdf")));
}

void TForm1::Button3Click()
{
    PatchFile(Edit1->text().toStdString(), Edit2->text().toStdString(),
              Application.PatchServices());
}
