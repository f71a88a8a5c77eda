#pragma once

#include <memory>

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TApplication;
class TFileDialog;
struct TFormScaling;

// The main window: two path boxes with their buttons, the run button, and the background picture
// beneath them, and the file dialogs that fill the boxes. It handles three events, the clicks of
// the three buttons; the texts of the two path boxes and the dialogs are all the state it keeps.
class TForm1 : public QWidget {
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

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void SetUpWindow(const TFormScaling& scale);
    void CreateControls(const TFormScaling& scale);
    QPushButton* MakeButton(const char* name, const QString& caption, void (TForm1::*handler)());
    QLineEdit* MakeEdit(const char* name);

    TApplication& Application;
};
