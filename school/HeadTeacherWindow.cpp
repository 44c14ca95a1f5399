/*
 * Lets the user change one class's head teacher, showing the current name for editing. The name is
 * limited by LimitGbkInput to HeadTeacherMaxBytes; 确 定 refuses a blank name, stores the name
 * through UpdateHeadTeacher and only then accepts, so the caller reads NewHeadTeacher after an
 * accepted dialog.
 */
#include "HeadTeacherWindow.h"

#include "core/ClassSettings.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

HeadTeacherWindow::HeadTeacherWindow(const QString &className, const QString &headTeacher, QWidget *owner)
    : QDialog(owner), m_className(className)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("HeadTeacherWindow"));
    setWindowTitle(QStringLiteral("修改班主任姓名"));

    标签1 = new QLabel(QStringLiteral("修改") + className + QStringLiteral("的班主任姓名"), this);
    标签1->setObjectName(QStringLiteral("标签1"));
    // Plain text, so a class name is always shown as written and never read as markup.
    标签1->setTextFormat(Qt::PlainText);
    auto *nameLabel = new QLabel(QStringLiteral("班主任姓名："), this);
    编辑框1 = new QLineEdit(headTeacher, this);
    编辑框1->setObjectName(QStringLiteral("编辑框1"));
    LimitGbkInput(编辑框1, HeadTeacherMaxBytes);
    按钮1 = new QPushButton(QStringLiteral("确 定"), this);
    按钮1->setObjectName(QStringLiteral("按钮1"));
    按钮2 = new QPushButton(QStringLiteral("取 消"), this);
    按钮2->setObjectName(QStringLiteral("按钮2"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(标签1, 0, 0, 1, 2);
    layout->addWidget(nameLabel, 1, 0);
    layout->addWidget(编辑框1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(按钮1);
    buttons->addWidget(按钮2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    setFixedSize(300, 110);

    connect(按钮1, &QPushButton::clicked, this, &HeadTeacherWindow::OnHeadTeacherOkClicked);
    connect(按钮2, &QPushButton::clicked, this, &HeadTeacherWindow::OnHeadTeacherCancelClicked);

    编辑框1->setFocus();
    // Everything is selected so that typing replaces the old name at once.
    编辑框1->selectAll();
}

void HeadTeacherWindow::OnHeadTeacherOkClicked()
{
    const QString name = 编辑框1->text();
    // A blank name (per IsBlankText) keeps the window open with a prompt; nothing is saved.
    if (IsBlankText(name)) {
        ShowMessage(QStringLiteral("请输入班主任的姓名"), {}, MessageIcon::None, MessageButtons::Ok, this);
        return;
    }
    // A failed update keeps the window open, and m_saved keeps its earlier value.
    if (!UpdateHeadTeacher(m_className, name)) {
        ShowMessage(QStringLiteral("修改记录失败！"), QStringLiteral("提示信息"), MessageIcon::Stop, MessageButtons::Ok,
                    this);
        return;
    }
    // Set only after a successful save, so NewHeadTeacher stays empty unless 确 定 succeeded.
    m_saved = name;
    accept();
}

void HeadTeacherWindow::OnHeadTeacherCancelClicked()
{
    reject();
}
