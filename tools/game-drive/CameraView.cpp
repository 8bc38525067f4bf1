#include "CameraView.h"

#include "kite/KtG.h"

namespace gameDrive {

CameraView CameraView::of(const kite::KtCamera* camera) {
  CameraView v;
  v.viewW = kite::KtG::width;
  v.viewH = kite::KtG::height;
  if (!camera) return v;
  if (camera->scroll) {
    v.scrollX = camera->scroll->x;
    v.scrollY = camera->scroll->y;
  }
  v.x = camera->x;
  v.y = camera->y;
  const double initial = camera->initialZoom > 0 ? camera->initialZoom : 1;
  // The picture is scaled about the view's middle from the zoom the camera was made with.
  if (camera->zoom > 0) {
    v.zoom = camera->zoom;
    v.originX = camera->x - camera->width * 0.5 * (camera->zoom - initial);
    v.originY = camera->y - camera->height * 0.5 * (camera->zoom - initial);
  } else {
    v.originX = camera->x;
    v.originY = camera->y;
  }
  v.viewX = camera->x;
  v.viewY = camera->y;
  v.viewW = camera->width * initial;
  v.viewH = camera->height * initial;
  return v;
}

}  // namespace gameDrive
