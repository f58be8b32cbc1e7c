// Files dropped on the real main window under the offscreen platform: one picture file becomes
// the player's picture, more than one are refused, and drags of anything but files are not taken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Main.h"
#include "platform/ErrorBox.h"
#include "platform/PictureFile.h"
#include "table/puppets/Mumkins.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

class DropFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        folder_ = fs::temp_directory_path() / ("pallow-drop-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        frmMumkins = &form_;
        // The window takes drops from its first showing on; it is not shown here (that would
        // start the table).
        main_.setAcceptDrops(true);
    }
    void TearDown() override {
        frmMumkins = nullptr;
        SetErrorBoxHandler({});
        fs::remove_all(folder_);
    }

    // A small JPEG file; its path.
    std::string Jpeg(const std::string& name) {
        DibImage picture;
        picture.width = 12;
        picture.height = 9;
        picture.bitsPerPixel = 24;
        picture.pixels.assign(12 * 9, 0x3366CC);
        std::string error;
        const auto bytes = EncodeJpeg(picture, 90, error);
        EXPECT_TRUE(bytes.has_value()) << error;
        const fs::path path = folder_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
        return path.string();
    }

    // Drags `urls` over the window and, when the drag is taken, drops them; whether it was taken.
    bool DragAndDrop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&main_, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&main_, &drop);
        EXPECT_TRUE(drop.isAccepted());
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return true;
    }

    std::vector<std::string> errors;
    fs::path folder_;
    Tfrmmain main_;
    TfrmMumkins form_;
};

TEST_F(DropFilesTest, OneDroppedPictureFileBecomesThePicture) {
    const std::string path = Jpeg("me.jpg");
    ASSERT_TRUE(DragAndDrop({QUrl::fromLocalFile(QString::fromStdString(path))}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form_.Slots()[0].fileName, path);
    EXPECT_EQ(form_.Slots()[0].bitmap.width, 12);
    EXPECT_EQ(form_.SelectedSlot(), 0);

    // A dropped file that is not a picture file is refused with its message.
    const std::string text = (folder_ / "notes.txt").string();
    std::ofstream(text) << "notes";
    ASSERT_TRUE(DragAndDrop({QUrl::fromLocalFile(QString::fromStdString(text))}));
    EXPECT_EQ(errors, std::vector<std::string>{std::string(kUnsupportedPictureText)});
    EXPECT_EQ(form_.Slots()[0].fileName, path);
}

TEST_F(DropFilesTest, TwoDroppedFilesAreRefusedAndNothingChanges) {
    const QList<QUrl> two = {QUrl::fromLocalFile(QString::fromStdString(Jpeg("a.jpg"))),
                             QUrl::fromLocalFile(QString::fromStdString(Jpeg("b.jpg")))};
    ASSERT_TRUE(DragAndDrop(two));
    EXPECT_EQ(errors, std::vector<std::string>{std::string(kDropOneFileText)});
    EXPECT_FALSE(form_.Slots()[0].HasPicture());
    EXPECT_EQ(form_.SelectedSlot(), -1);
}

TEST_F(DropFilesTest, OnlyLocalFilesAreTaken) {
    Jpeg("web.jpg");
    EXPECT_FALSE(DragAndDrop({QUrl("https://pictures.example/web.jpg")}));
    // Handed on anyway, a web address is not a file.
    main_.HandleDropFiles({"https://pictures.example/web.jpg"});
    main_.HandleDropFiles({});
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(form_.Slots()[0].HasPicture());
}

}  // namespace
}  // namespace pallow
