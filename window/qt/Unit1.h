#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "form/Form1Handlers.h"
#include "form/FormScaling.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TApplication;
class TFileDialog;

// The main window on Qt, built from Form1Description: two path boxes with their buttons, the run
// button and the standard mode's check box, the background picture beneath them, and the file
// dialogs that fill the boxes. It handles the clicks of the three buttons and files dropped on
// it, through TForm1Handlers; the texts of the two path boxes, the check box and the dialogs are
// all the state it keeps.
class TForm1 : public QWidget, public TForm1Handlers {
    Q_OBJECT

public:
    explicit TForm1(TApplication& application);
    ~TForm1() override;

    // The components, in creation order.
    QLabel* Image1;
    QPushButton* Button1;
    QLineEdit* Edit1;
    QPushButton* Button2;
    QLineEdit* Edit2;
    QPushButton* Button3;
    QCheckBox* CheckBox1;
    std::unique_ptr<TFileDialog> OpenDialog1;
    std::unique_ptr<TFileDialog> SaveDialog1;

    // The layout's fit to this screen.
    const TFormScaling& Scaling() const { return scaling_; }

protected:
    std::string Text(TComponentId edit) const override;
    void SetText(TComponentId edit, const std::string& text) override;
    bool Checked(TComponentId checkBox) const override;
    std::optional<std::string> Execute(TDialogId dialog) override;
    std::optional<TPassword> AskPassword(const std::string& path, bool afterWrongPassword) override;
    TPatchServices PatchServices() override;

    // A file manager's files dropped anywhere on the window (FilesDropped); anything else, such
    // as a web address or plain text, is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetUpWindow();
    void CreateControls();
    QWidget* CreateComponent(const TComponentDescription& component);
    QLineEdit* EditBox(TComponentId edit) const;

    TApplication& Application;
    TFormScaling scaling_;
    std::array<QWidget*, 7> components_{}; // by TComponentId
};
