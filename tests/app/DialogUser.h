#pragma once
// A person at the program's dialogs: clicks on their controls and keys into the control that has
// the focus go through the dialog's window, as real ones do; message boxes are answered with
// their default buttons.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pallow::testing {

// Message boxes a dialog opens are answered with a click on their default button; their texts
// are kept.
class MessageBoxAnswerer {
  public:
    MessageBoxAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            texts.push_back(box->text().toStdString());
            QAbstractButton* button = box->defaultButton();
            if (button != nullptr && box->windowHandle() != nullptr) {
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  button->mapTo(box, button->rect().center()));
            } else {
                box->accept();
            }
        });
        timer_.start();
    }
    std::vector<std::string> texts;

  private:
    QTimer timer_;
};

// A person at a dialog: clicks on its controls and keys into the control that has the focus go
// through the dialog's window, as real ones do.
class DialogUser {
  public:
    explicit DialogUser(QDialog& dialog) : dialog_(dialog) {}

    template <class Control>
    Control& Find(const char* name) {
        auto* control = dialog_.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    void ClickAt(QWidget& widget, QPoint point) {
        QTest::mouseClick(dialog_.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget.mapTo(&dialog_, point));
        QApplication::processEvents();
    }
    void Click(QWidget& widget) { ClickAt(widget, widget.rect().center()); }
    // A check box is clicked on its box.
    void Toggle(const char* name) {
        auto& box = Find<QCheckBox>(name);
        ClickAt(box, QPoint(box.height() / 2, box.height() / 2));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        QTest::keyClick(target != nullptr ? target->windowHandle() : dialog_.windowHandle(), key,
                        modifiers);
        QApplication::processEvents();
    }
    void Page(int index) {
        auto& pages = Find<QTabWidget>("PageControl1");
        QTabBar* bar = pages.tabBar();
        ClickAt(*bar, bar->tabRect(index).center());
        EXPECT_EQ(pages.currentIndex(), index);
    }
    // A track bar: a click on its handle, then keys.
    void Slide(const char* name, int position) {
        auto& slider = Find<QSlider>(name);
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.orientation = slider.orientation();
        option.minimum = slider.minimum();
        option.maximum = slider.maximum();
        option.sliderPosition = slider.sliderPosition();
        option.sliderValue = slider.value();
        const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option,
                                                            QStyle::SC_SliderHandle, &slider);
        ClickAt(slider, handle.center());
        Key(Qt::Key_Home);
        for (int i = 0; i < position; ++i) Key(Qt::Key_Right);
        EXPECT_EQ(slider.value(), position) << name;
    }
    // A drop-down list: a click opens it, keys move to the entry, Return takes it.
    void Choose(const char* name, const QString& entry) {
        auto& list = Find<QComboBox>(name);
        const int index = list.findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        Click(list);
        const int steps = index - std::max(list.currentIndex(), 0);
        if (list.currentIndex() < 0) Key(Qt::Key_Down);
        for (int i = 0; i < std::abs(steps); ++i) Key(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        Key(Qt::Key_Return);
        EXPECT_EQ(list.currentIndex(), index) << name;
    }
    void Type(const char* name, const QString& text) {
        auto& edit = Find<QLineEdit>(name);
        Click(edit);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Backspace);
        // Letters beyond ASCII come as the text of a key the keyboard has no code for.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(&edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
        QApplication::processEvents();
    }

  private:
    QDialog& dialog_;
};

// Runs `work` on `dialog` once it is the modal window on screen, while `open` opens it (open
// returns when the dialog has closed). A dialog left open by a failed step is cancelled, so a
// failure never leaves the test waiting.
inline void WhileOpen(QDialog& dialog, const std::function<void()>& open,
                      const std::function<void(DialogUser&)>& work) {
    bool worked = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (worked || QApplication::activeModalWidget() != &dialog) return;
        worked = true;
        poll.stop();
        DialogUser user(dialog);
        work(user);
        if (dialog.isVisible()) dialog.reject();
    });
    poll.start();
    open();
    EXPECT_TRUE(worked) << dialog.windowTitle().toStdString() << " never came up";
    EXPECT_FALSE(dialog.isVisible());
}

// Runs the event loop (the program's timers with it) until the condition holds; false when the
// limit passed first.
inline bool SettleUntil(const std::function<bool()>& condition,
                        std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

}  // namespace pallow::testing
