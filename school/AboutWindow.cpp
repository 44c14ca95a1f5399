/*
 * Builds the fixed-size about dialog. AboutText joins the program's name, its version and a line
 * on what it manages, and the constructor shows that text in a centred plain-text label above one
 * centred 确定 button, which accepts the dialog.
 */
#include "AboutWindow.h"
#include "platform/ui/DialogKeys.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString AboutText()
{
    QString version = QCoreApplication::applicationVersion();
    // An application that set no version still gets a version line, reading "1.0".
    if (version.isEmpty())
        version = QStringLiteral("1.0");
    return QStringLiteral("财务校务管理系统\n\n版本 ") + version
        + QStringLiteral("\n\n幼儿学籍、教员档案、工资与收费管理");
}

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("关于"));
    关于标签 = new QLabel(AboutText(), this);
    关于标签->setObjectName(QStringLiteral("关于标签"));
    // Plain text, so the line breaks in AboutText show as breaks and nothing in the text is read
    // as markup.
    关于标签->setTextFormat(Qt::PlainText);
    关于标签->setAlignment(Qt::AlignCenter);
    确定按钮 = new QPushButton(QStringLiteral("确定"), this);
    确定按钮->setObjectName(QStringLiteral("确定按钮"));
    connect(确定按钮, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(确定按钮);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 16);
    layout->addWidget(关于标签);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for, but never less than 320 by 180 pixels; it
    // cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(320, 180)));
}
