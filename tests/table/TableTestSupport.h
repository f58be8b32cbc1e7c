#pragma once
// Fakes the table tests share: the window the scene is shown in, and a catcher of error boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ErrorBox.h"
#include "support/ScenePixels.h"
#include "table/scene/Location.h"
#include "table/scene/Scene.h"

namespace pallow::testing {

// The main window as a picture: every rectangle the scene shows is copied into it.
class WindowImage : public ScenePresenter {
  public:
    Picture24 window;
    int width = 0;
    int widthSettings = 0;
    std::vector<Rect> shown;

    void PresentSceneRect(const Picture24& backBuffer, const Rect& r) override {
        if (window.Width() != backBuffer.Width() || window.Height() != backBuffer.Height())
            window = Picture24(backBuffer.Width(), backBuffer.Height());
        CopyPictureRect(backBuffer, window, r, r, window.Bounds());
        shown.push_back(r);
    }
    int ClientWidth() const override { return width; }
    void SetClientWidth(int w) override {
        width = w;
        ++widthSettings;
    }
};

// What the window shows equals a fresh composition of the whole table.
inline ::testing::AssertionResult WindowShowsTheTable(const WindowImage& window,
                                                      LocationForm& location) {
    const Picture24 shown = window.window;
    location.ComposeTable();
    return SamePixels(shown, location.BackBuffer());
}

// Collects the texts of error boxes while it lives.
class ErrorBoxes {
  public:
    ErrorBoxes() {
        previous_ = SetErrorBoxHandler([this](const std::string& text) { texts.push_back(text); });
    }
    ~ErrorBoxes() { SetErrorBoxHandler(previous_); }
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

    std::vector<std::string> texts;

  private:
    ErrorBoxHandler previous_;
};

}  // namespace pallow::testing
