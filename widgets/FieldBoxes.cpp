/*
 * Small pieces of the field tables: the gender items, an editable list that never adds typed text
 * as an item, and message captions.
 */
#include "FieldBoxes.h"

#include "platform/ui/GbkInput.h"

#include <QRegularExpression>

QStringList GenderItems()
{
    return {QStringLiteral("男"), QStringLiteral("女")};
}

QComboBox *MakeEditableCombo(QWidget *parent, const QString &name, const QStringList &items, int maxBytes)
{
    QComboBox *combo = MakeFixedCombo(parent, name, items);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    LimitGbkInput(combo->lineEdit(), maxBytes);
    return combo;
}

QString MessageCaption(const QString &caption, const QString &whose)
{
    QString bare = caption;
    // Drops every blank, so "姓 名" with whose "父亲" gives "父亲姓名".
    bare.remove(QRegularExpression(QStringLiteral("\\s")));
    return whose + bare;
}
