#pragma once
// The program-wide notifier through which a window that changed stored data
// tells the windows that stay open beside it; each of those refreshes what
// it shows itself.
#include <QObject>

class DataEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A child at school was added, changed, moved to another class or out
    // of school, or re-enrolled.
    void ChildrenChanged();
    // The classes or their head teachers changed.
    void ClassesChanged();
    // The main window went back to its home page.
    void ReturnedHome();
};

// The one notifier.
DataEvents &Events();
