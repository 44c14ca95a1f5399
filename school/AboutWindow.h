#pragma once
// "关于": the program's name and version.
#include <QDialog>

class QLabel;
class QPushButton;

// The about text shown by the window.
QString AboutText();

class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

    QLabel *关于标签 = nullptr;
    QPushButton *确定按钮 = nullptr;
};
