#include "window/qt/Unit1.h"

#include <vector>

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "app/JpegPicture.h"
#include "app/qt/Application.h"
#include "app/qt/FileDialog.h"
#include "app/qt/PasswordBox.h"

namespace {

// Where the window's own face is missing (everywhere but Japanese Windows), a proportional
// Japanese gothic designed to its widths stands in.
const QStringList FontStandIns = {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                  QStringLiteral("IPAexGothic"),
                                  QStringLiteral("Noto Sans CJK JP")};

// Throws EJpegError when the resource cannot be opened; as CreateControls runs in the constructor,
// that stops the window from being built.
QPixmap BackgroundPicture()
{
    QFile file(QStringLiteral(":/resources/background.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        throw EJpegError("the background picture is missing from the program");
    const QByteArray bytes = file.readAll();
    const TJpegPicture picture =
        DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
    // The row length is passed because QImage would otherwise assume rows padded to four bytes: 5
    // pixels of 3 bytes take 15 here, not 16.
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
    scaling_ = TFormScaling::For(pixelsPerInch, [](int fontHeight) { return fontHeight; });
    SetUpWindow();
    CreateControls();
    setAcceptDrops(true);

    OpenDialog1 =
        std::make_unique<TFileDialog>(Form1Description.Dialog(TDialogId::OpenDialog1), this);
    SaveDialog1 =
        std::make_unique<TFileDialog>(Form1Description.Dialog(TDialogId::SaveDialog1), this);
}

void TForm1::SetUpWindow()
{
    const TFormScaling& scale = scaling_;
    const TFormDescription& form = Form1Description;
    setObjectName(QString::fromUtf8(form.name));
    setWindowTitle(QString::fromUtf8(form.caption));
    // Both sizes, so that a task bar or a window switcher need not blow up the small one.
    QIcon icon(QStringLiteral(":/resources/icon16.png"));
    icon.addFile(QStringLiteral(":/resources/icon48.png"));
    setWindowIcon(icon);
    // CustomizeWindowHint drops the default title bar hints, so just those listed apply; no
    // maximize button is among them, in keeping with the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    const QString face = QString::fromUtf8(form.fontFace);
    QFont::insertSubstitutions(face, FontStandIns);
    QFont font(face);
    // A size in pixels, because fontHeight already includes the screen's resolution; a point size
    // would be scaled by it again.
    font.setPixelSize(scale.fontHeight);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    setFixedSize(scale(form.clientWidth), scale(form.clientHeight));
    move(form.left, form.top);
}

void TForm1::CreateControls()
{
    const TFormScaling& scale = scaling_;
    // Siblings created later lie above earlier ones, so the description's order decides which
    // component covers which.
    for (const TComponentDescription& component : Form1Description.components) {
        QWidget* widget = CreateComponent(component);
        widget->setObjectName(QString::fromUtf8(component.name));
        const TBounds& at = component.bounds;
        widget->setGeometry(scale(at.left), scale(at.top), scale(at.width), scale(at.height));
        // The id is the index, so ids must stay below the array's seven slots.
        components_[static_cast<std::size_t>(component.id)] = widget;
    }
    const std::vector<const TComponentDescription*> stops = Form1Description.TabStops();
    // Links neighbouring stops: A, B, C gives A to B, then B to C. It needs the widgets made
    // above, and does nothing with fewer than two stops.
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(components_[static_cast<std::size_t>(stops[i - 1]->id)],
                    components_[static_cast<std::size_t>(stops[i]->id)]);

    auto component = [this](TComponentId id) { return components_[static_cast<std::size_t>(id)]; };
    // These casts are unchecked: each id must have the kind for which CreateComponent makes that
    // widget class.
    Image1 = static_cast<QLabel*>(component(TComponentId::Image1));
    Button1 = static_cast<QPushButton*>(component(TComponentId::Button1));
    Edit1 = static_cast<QLineEdit*>(component(TComponentId::Edit1));
    Button2 = static_cast<QPushButton*>(component(TComponentId::Button2));
    Edit2 = static_cast<QLineEdit*>(component(TComponentId::Edit2));
    Button3 = static_cast<QPushButton*>(component(TComponentId::Button3));
    CheckBox1 = static_cast<QCheckBox*>(component(TComponentId::CheckBox1));
}

QWidget* TForm1::CreateComponent(const TComponentDescription& component)
{
    switch (component.kind) {
    case TComponentKind::Picture: {
        auto* picture = new QLabel(this);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop); // drawn unscaled from the corner
        picture->setPixmap(BackgroundPicture());
        return picture;
    }
    case TComponentKind::Button: {
        auto* button = new QPushButton(QString::fromUtf8(component.caption), this);
        button->setCursor(Qt::PointingHandCursor);
        // Enter clicks the focused button, as on Windows. Outside a dialog that makes no button
        // the default one: Enter in a path box still starts nothing.
        button->setAutoDefault(true);
        // The member pointer is captured by value, so the connection does not depend on the
        // description entry. With this window as context, Qt drops the connection when the window
        // goes.
        connect(button, &QPushButton::clicked, this, [this, click = component.click] {
            Application.Handle([this, click] { (this->*click)(); });
        });
        return button;
    }
    case TComponentKind::CheckBox: // no background of its own: the picture shows around it
        return new QCheckBox(QString::fromUtf8(component.caption), this);
    case TComponentKind::Edit:
        break;
    }
    auto* edit = new QLineEdit(this);
    edit->setAcceptDrops(false); // a drop goes to the window, which knows files from text
    return edit;
}

// Defined here, where TFileDialog is complete: the header merely declares it, and unique_ptr needs
// the full type to delete it.
TForm1::~TForm1() = default;

QLineEdit* TForm1::EditBox(TComponentId edit) const
{
    return static_cast<QLineEdit*>(components_[static_cast<std::size_t>(edit)]);
}

std::string TForm1::Text(TComponentId edit) const { return EditBox(edit)->text().toStdString(); }

void TForm1::SetText(TComponentId edit, const std::string& text)
{
    EditBox(edit)->setText(QString::fromStdString(text));
}

bool TForm1::Checked(TComponentId checkBox) const
{
    return static_cast<QCheckBox*>(components_[static_cast<std::size_t>(checkBox)])->isChecked();
}

// An id other than OpenDialog1 selects the save dialog. nullopt means that the dialog's Execute
// returned false, which keeps that case apart from a chosen name.
std::optional<std::string> TForm1::Execute(TDialogId dialog)
{
    TFileDialog& chosen = dialog == TDialogId::OpenDialog1 ? *OpenDialog1 : *SaveDialog1;
    if (!chosen.Execute())
        return std::nullopt;
    return chosen.FileName().toStdString();
}

// A box of its own each time: what the toolkit kept of the entry goes with it.
std::optional<TPassword> TForm1::AskPassword(const std::string& path, bool afterWrongPassword)
{
    if (Application.Terminated()) // nobody is there to answer
        return std::nullopt;
    TPasswordBox box(this, scaling_);
    return box.Ask(path, afterWrongPassword);
}

TPatchServices TForm1::PatchServices() { return Application.PatchServices(); }

namespace {

// The local paths of a drop, or none when its first item is not a local file.
std::vector<std::string> DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // Stops at the first item that is not a local file but keeps those before it: two files
        // followed by a web address give two paths.
        if (!url.isLocalFile())
            break;
        paths.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
    }
    return paths;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the later move and drop events to a widget that accepted the enter event, so
    // leaving it unaccepted refuses the drag.
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = DroppedFiles(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    const std::optional<TComponentId> under =
        ComponentOf(components_, childAt(event->position().toPoint()));
    Application.Handle([this, under, paths] { FilesDropped(under, paths); });
}
