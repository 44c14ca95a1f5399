#include "ChineseOrder.h"

#include <QCollator>

int CompareChinese(QStringView a, QStringView b)
{
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(false);
        return c;
    }();
    return collator.compare(a, b);
}
