#pragma once
// The main window's table picture.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

#include "platform/DisplayMode.h"
#include "table/scene/Scene.h"

namespace pallow {

// The table picture: the scene's back buffer as last presented, blitted by paintEvent.
class TableWidget : public QWidget, public ScenePresenter {
  public:
    explicit TableWidget(QWidget* parent);

    void PresentSceneRect(const Picture24& backBuffer, const Rect& r) override;
    int ClientWidth() const override;
    void SetClientWidth(int width) override;

    const QImage& Image() const { return image_; }
    // Shows a whole picture at once (the hidden picture's background), until the next present.
    void ShowPicture(const Picture24& picture);

    // Full screen, the table is shown as on a screen of `mode` filling the real one; off, at its
    // own size.
    void SetDisplayMode(std::optional<DisplaySize> mode);
    // A point of this widget as a point of the scene, and back as a screen point.
    QPoint ToScene(QPoint widgetPoint) const;
    QPoint SceneToScreen(QPoint scenePoint) const;
    // The table's own width, as the location last asked for it.
    int NaturalWidth() const { return naturalWidth_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double Scale() const;
    QPoint Offset() const;

    QImage image_;
    std::optional<DisplaySize> mode_;
    int naturalWidth_ = 0;
};

}  // namespace pallow
