#pragma once
// "放大照片": the photo of the child or teacher shown on the view page,
// enlarged to the window with its proportions kept.
#include <QByteArray>
#include <QDialog>
#include <QRect>
#include <QSize>

class QLabel;

// Where the photo box goes in a client area: as large as fits with the
// picture's proportions, centred. An empty picture gives an empty box.
QRect FitZoomedPhoto(QSize picture, QSize client);

class PhotoZoomWindow : public QDialog
{
    Q_OBJECT
public:
    // `photo`: the bytes of the picture to show (empty: none).
    explicit PhotoZoomWindow(const QByteArray &photo, QWidget *parent = nullptr);

    void OnPhotoZoomCreated(const QByteArray &photo);
    void OnPhotoZoomResized();
    void OnPhotoZoomFirstActivated();

    QLabel *照片框 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSize m_pictureSize;
    bool m_activated = false;
};
