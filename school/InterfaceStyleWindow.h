#pragma once
// 设置系统界面: one of four looks, applied at once when chosen.
#include <QDialog>
#include <QPalette>

class QPushButton;
class QRadioButton;

class InterfaceStyleWindow : public QDialog
{
    Q_OBJECT
public:
    explicit InterfaceStyleWindow(QWidget *owner = nullptr);

    void OnInterfaceStyleCreated();
    void OnInterfaceStyleOkClicked();
    void OnInterfaceStyleCancelClicked();

    QRadioButton *单选框1 = nullptr; // 默认界面, style 0
    QRadioButton *单选框2 = nullptr; // 蓝色XP界面, style 1
    QRadioButton *单选框3 = nullptr; // 绿色XP界面, style 2
    QRadioButton *单选框4 = nullptr; // 银色XP界面, style 3
    QPushButton *按钮1 = nullptr;    // "确 定": saves and applies the ticked style, closes
    QPushButton *按钮2 = nullptr;    // "取 消": closes, the style unchanged
};

// The colours of styles 1 (blue), 2 (green) and 3 (silver) on Qt's Fusion
// style; any other number gives the platform style's own palette.
QPalette InterfaceStylePalette(int style);
// Applies style 0 (the platform's default style) or 1 .. 3 to the whole
// program; numbers outside 1 .. 3 give style 0.
void ApplyInterfaceStyle(int style);

// The menu command "设置界面风格": opens the window modally, owned by `owner`
// (the main window when null).
void OpenInterfaceStyleWindow(QWidget *owner = nullptr);
