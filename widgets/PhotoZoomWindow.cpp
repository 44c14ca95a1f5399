/*
 * Shows a photo in a dialog, stretched into a centred box that keeps the picture's proportions.
 * The constructor sizes the dialog and loads the picture, and every resize recomputes the box
 * through FitZoomedPhoto. The label stays hidden until the dialog is first shown or activated, and
 * is then shown only when the bytes decoded to a picture.
 */
#include "PhotoZoomWindow.h"

#include "platform/ui/DialogKeys.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

QRect FitZoomedPhoto(QSize picture, QSize client)
{
    const int w = picture.width();
    const int h = picture.height();
    // A picture or client with no area yields an empty box.
    if (w <= 0 || h <= 0 || client.isEmpty())
        return {};
    const float cw = float(client.width());
    const float ch = float(client.height());
    const float tall = float(h) / float(w);
    const float wide = float(w) / float(h);
    float width = 0;
    float height = 0;
    // Wider pictures fill the width first, others (square ones too) the height, shrinking if the
    // other side overflows: 200 x 100 in 400 x 475 gives 400 x 200 at (0, 137).
    if (h < w) {
        width = cw;
        height = width * tall;
        if (ch < height) {
            height = ch;
            width = height * wide;
        }
    } else {
        height = ch;
        width = height * wide;
        if (cw < width) {
            width = cw;
            height = width * tall;
        }
    }
    const int boxWidth = qRound(width);
    const int boxHeight = qRound(height);
    return {client.width() / 2 - boxWidth / 2, client.height() / 2 - boxHeight / 2, boxWidth, boxHeight};
}

PhotoZoomWindow::PhotoZoomWindow(const QByteArray &photo, QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("PhotoZoomWindow"));
    setWindowTitle(QStringLiteral("放大照片"));
    照片框 = new QLabel(this);
    照片框->setObjectName(QStringLiteral("照片框"));
    // Scaled contents stretch the pixmap to whatever geometry the box gets.
    照片框->setScaledContents(true);
    OnPhotoZoomCreated(photo);
}

void PhotoZoomWindow::OnPhotoZoomCreated(const QByteArray &photo)
{
    resize(400, 475);
    照片框->hide();
    const QImage image = QImage::fromData(photo);
    // Bytes that do not decode give a null image with an empty size, so the box is never shown.
    m_pictureSize = image.size();
    if (image.isNull())
        照片框->clear();
    else
        照片框->setPixmap(QPixmap::fromImage(image));
    OnPhotoZoomResized();
}

void PhotoZoomWindow::OnPhotoZoomResized()
{
    const QRect box = FitZoomedPhoto(m_pictureSize, size());
    照片框->setGeometry(box.isEmpty() ? QRect() : box);
}

void PhotoZoomWindow::OnPhotoZoomFirstActivated()
{
    // Runs once, although showEvent and the activation change can both call it.
    if (m_activated)
        return;
    m_activated = true;
    照片框->setVisible(!m_pictureSize.isEmpty());
}

void PhotoZoomWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    OnPhotoZoomResized();
}

void PhotoZoomWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnPhotoZoomFirstActivated();
}

void PhotoZoomWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Some window systems never activate a window; the photo shows anyway.
    OnPhotoZoomFirstActivated();
}
