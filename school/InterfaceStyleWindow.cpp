/*
 * Lets the user pick one of four interface looks, stores the choice with WriteInterfaceStyle and
 * applies it at once with ApplyInterfaceStyle. Style 0 goes back to the style and palette the
 * program started with; styles 1 to 3 use Fusion with one of three colour schemes from
 * InterfaceStylePalette. PlatformStyleName records the starting style's name on its first call, so
 * that call must come before any setStyle replaces the application style; ApplyInterfaceStyle
 * makes it first.
 */
#include "InterfaceStyleWindow.h"

#include "core/Configuration.h"
#include "core/MainFrame.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <memory>

namespace {

// The style the program started with, before any other was applied.
const QString &PlatformStyleName()
{
    // A static set only on the first call; later calls give the same name even after the
    // application style has changed.
    static const QString name = QApplication::style()->name();
    return name;
}

// The three colours of one scheme: window background, buttons and selection highlight.
struct Scheme
{
    QColor window;
    QColor button;
    QColor highlight;
};

} // namespace

QPalette InterfaceStylePalette(int style)
{
    static const Scheme schemes[] = {
        {QColor(0xC8, 0xDA, 0xF4), QColor(0xAE, 0xC8, 0xEE), QColor(0x1F, 0x5C, 0xC4)}, // blue
        {QColor(0xD9, 0xE6, 0xC0), QColor(0xC0, 0xD8, 0x98), QColor(0x4E, 0x7F, 0x22)}, // green
        {QColor(0xDD, 0xDD, 0xE6), QColor(0xC6, 0xC6, 0xD4), QColor(0x6E, 0x6E, 0x90)}, // silver
    };
    // Any number outside 1..3, including 0 and negatives, gives the starting style's own palette;
    // if that style cannot be created again, the current style's palette is used.
    if (style < 1 || style > 3) {
        // QStyleFactory::create returns a new style owned by the caller, so unique_ptr deletes it
        // once its palette has been read.
        std::unique_ptr<QStyle> platform(QStyleFactory::create(PlatformStyleName()));
        return platform ? platform->standardPalette() : QApplication::style()->standardPalette();
    }
    const Scheme &s = schemes[style - 1];
    // This constructor derives the other roles from the button and window colours; the lines below
    // then override Base, AlternateBase and the highlight pair.
    QPalette palette(s.button, s.window);
    palette.setColor(QPalette::Base, Qt::white);
    // lighter(105) makes the alternate rows 5 percent lighter than the window.
    palette.setColor(QPalette::AlternateBase, s.window.lighter(105));
    palette.setColor(QPalette::Highlight, s.highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

void ApplyInterfaceStyle(int style)
{
    // Learn the platform's style before the first change replaces it.
    const QString &platform = PlatformStyleName();
    // e.g. style 2 gives Fusion with the green scheme; 0 or any other number gives the starting
    // style.
    const QString name = style >= 1 && style <= 3 ? QStringLiteral("Fusion") : platform;
    QApplication::setStyle(QStyleFactory::create(name));
    // Set after the style, because setting an application style resets the palette.
    QApplication::setPalette(InterfaceStylePalette(style));
}

InterfaceStyleWindow::InterfaceStyleWindow(QWidget *owner) : QDialog(owner)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("InterfaceStyleWindow"));
    setWindowTitle(QStringLiteral("设置系统界面"));
    单选框1 = new QRadioButton(QStringLiteral("默认界面"), this);
    单选框2 = new QRadioButton(QStringLiteral("蓝色XP界面"), this);
    单选框3 = new QRadioButton(QStringLiteral("绿色XP界面"), this);
    单选框4 = new QRadioButton(QStringLiteral("银色XP界面"), this);
    auto *group = new QButtonGroup(this);
    auto *radios = new QHBoxLayout;
    int number = 1;
    for (QRadioButton *radio : {单选框1, 单选框2, 单选框3, 单选框4}) {
        radio->setObjectName(QStringLiteral("单选框%1").arg(number++));
        group->addButton(radio);
        radios->addWidget(radio);
    }
    按钮1 = new QPushButton(QStringLiteral("确 定"), this);
    按钮1->setObjectName(QStringLiteral("按钮1"));
    按钮2 = new QPushButton(QStringLiteral("取 消"), this);
    按钮2->setObjectName(QStringLiteral("按钮2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(按钮1);
    buttons->addWidget(按钮2);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(radios);
    outer->addLayout(buttons);

    connect(按钮1, &QPushButton::clicked, this, &InterfaceStyleWindow::OnInterfaceStyleOkClicked);
    connect(按钮2, &QPushButton::clicked, this, &InterfaceStyleWindow::OnInterfaceStyleCancelClicked);
    OnInterfaceStyleCreated();
}

void InterfaceStyleWindow::OnInterfaceStyleCreated()
{
    const int style = ReadInterfaceStyle(); // empty or non-numeric text reads as 0
    // Stored 1, 2 or 3 tick the matching XP button; 0 and any other number tick 默认界面.
    QRadioButton *ticked = style == 1 ? 单选框2 : style == 2 ? 单选框3 : style == 3 ? 单选框4 : 单选框1;
    ticked->setChecked(true);
}

void InterfaceStyleWindow::OnInterfaceStyleOkClicked()
{
    // A button's index is its stored number: 单选框1 is 0, 单选框4 is 3.
    const QRadioButton *radios[] = {单选框1, 单选框2, 单选框3, 单选框4};
    for (int style = 0; style < 4; ++style) {
        if (!radios[style]->isChecked())
            continue;
        // A failed save is reported, yet the style is still applied and the window still closes.
        if (!WriteInterfaceStyle(style))
            ShowMessage(QStringLiteral("保存界面风格失败！"), QStringLiteral("错误"), MessageIcon::Stop,
                        MessageButtons::Ok, this);
        ApplyInterfaceStyle(style); // lasts for this run whether or not it was saved
        break;
    }
    accept();
}

void InterfaceStyleWindow::OnInterfaceStyleCancelClicked()
{
    reject();
}

void OpenInterfaceStyleWindow(QWidget *owner)
{
    if (!owner)
        owner = MainFrameWidget();
    InterfaceStyleWindow window(owner);
    ExecModal(&window);
}
