/*
 * Finds the hidden 评语与简历 label anywhere in the main window, or makes it once on the holder page.
 */
#include "HolderPage.h"

#include "core/MainFrame.h"

#include <QLabel>

QLabel *CommentAndResumeHolder(MainFrame *window)
{
    if (auto *holder = window->FrameWidget()->findChild<QLabel *>(QStringLiteral("评语与简历")))
        return holder;
    auto *holder = new QLabel(window->Page(MainPage::Holder));
    holder->setObjectName(QStringLiteral("评语与简历"));
    holder->setTextFormat(Qt::PlainText);
    holder->hide();
    return holder;
}
