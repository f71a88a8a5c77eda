#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "form/Form1Handlers.h"
#include "form/FormScaling.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TApplication;
class TFileDialog;

// The main window on Qt, built from Form1Description: two path boxes with their buttons, the run
// button, the background picture beneath them, and the file dialogs that fill the boxes. It
// handles three events, the clicks of the three buttons, through TForm1Handlers; the texts of
// the two path boxes and the dialogs are all the state it keeps.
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
    std::unique_ptr<TFileDialog> OpenDialog1;
    std::unique_ptr<TFileDialog> SaveDialog1;

    // The layout's fit to this screen.
    const TFormScaling& Scaling() const { return scaling_; }

protected:
    std::string Text(TComponentId edit) const override;
    void SetText(TComponentId edit, const std::string& text) override;
    std::optional<std::string> Execute(TDialogId dialog) override;
    TPatchServices PatchServices() override;

private:
    void SetUpWindow();
    void CreateControls();
    QWidget* CreateComponent(const TComponentDescription& component);
    QLineEdit* EditBox(TComponentId edit) const;

    TApplication& Application;
    TFormScaling scaling_;
    std::array<QWidget*, 6> components_{}; // by TComponentId
};
