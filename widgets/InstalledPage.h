#pragma once
// The objects built into pages of the main window. Each is remembered with
// a QPointer on its page: once the page is gone (the main window was
// closed), the object counts as absent and the next install builds it anew.
#include <QPointer>
#include <QWidget>
#include <utility>

template <typename T>
class InstalledPage
{
public:
    // True when the object is already built into `page`.
    bool IsIn(const QWidget *page) const { return m_page && m_page == page; }
    // Builds T(page, args...) into `page` and remembers both.
    template <typename... Args>
    T *Build(QWidget *page, Args &&...args)
    {
        m_page = page;
        m_object = new T(page, std::forward<Args>(args)...);
        return m_object;
    }
    // The object while its page exists; null otherwise.
    T *Get() const { return m_page ? m_object : nullptr; }

private:
    QPointer<QWidget> m_page;
    T *m_object = nullptr;
};

// The one installation of the page object of type T.
template <typename T>
InstalledPage<T> &PageSlot()
{
    static InstalledPage<T> slot;
    return slot;
}

// Builds T(page, args...) into `page` unless it is already there; false
// (nothing built) when it was.
template <typename T, typename... Args>
bool InstallPage(QWidget *page, Args &&...args)
{
    InstalledPage<T> &slot = PageSlot<T>();
    if (slot.IsIn(page))
        return false;
    slot.Build(page, std::forward<Args>(args)...);
    return true;
}
