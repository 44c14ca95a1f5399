/*
 * Compares texts and makes sort keys in Chinese pinyin order, through one collator per thread that
 * is built when the thread first uses it.
 */
#include "ChineseOrder.h"

#include <QCollator>

namespace {

const QCollator &Collator()
{
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        // Digits compare one by one, so "10" sorts before "9".
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

} // namespace

int CompareChinese(QStringView a, QStringView b)
{
    return Collator().compare(a, b);
}

QCollatorSortKey ChineseSortKey(const QString &text)
{
    return Collator().sortKey(text);
}
