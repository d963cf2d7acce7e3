#include "platform/ui/document_picker_view_controller.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"

namespace platform {

namespace {

std::optional<std::vector<std::filesystem::path>>& offered() {
  static std::optional<std::vector<std::filesystem::path>> files;
  return files;
}

std::string fileURL(const std::filesystem::path& file) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

}  // namespace

UIDocumentPickerViewController::UIDocumentPickerViewController(std::vector<std::string> contentTypes, bool asCopy)
    : contentTypes_(std::move(contentTypes)), asCopy_(asCopy) {}

void UIDocumentPickerViewController::setOfferedFiles(std::vector<std::filesystem::path> files) {
  offered() = std::move(files);
}

std::vector<std::filesystem::path> UIDocumentPickerViewController::offeredFiles() {
  if (offered()) return *offered();
  std::vector<std::filesystem::path> files;
  // A file that cannot be read (a symlink loop, a dangling link) is not offered, nor a hidden one
  // or a copy being written (a run cut short may have left one): neither is a document.
  AppFolders::forEachEntry(AppFolders::documents(), [&files](const std::filesystem::directory_entry& entry) {
    std::error_code error;
    if (entry.path().filename().string().starts_with('.') || SecureFile::isTemporaryCopy(entry.path())) return;
    if (entry.is_regular_file(error) && !error && ::access(entry.path().c_str(), R_OK) == 0)
      files.push_back(entry.path());
  });
  std::sort(files.begin(), files.end());
  return files;
}

void UIDocumentPickerViewController::resetOfferedFiles() { offered().reset(); }

void UIDocumentPickerViewController::loadView() {
  auto root = std::make_shared<UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  auto title = std::make_shared<UILabel>(CGRect{20, 60, 350, 30});
  title->setText("Browse");
  root->addSubview(title);
  std::weak_ptr<UIDocumentPickerViewController> weak = sharedAs<UIDocumentPickerViewController>();
  CGFloat top = 110;
  for (const auto& file : offeredFiles()) {
    auto button = std::make_shared<UIButton>(UIButton::ButtonType::system);
    button->setFrame(CGRect{20, top, 350, 36});
    const std::string name = shouldShowFileExtension ? file.filename().string() : file.stem().string();
    button->setTitle(name, UIControlStateNormal);
    button->addTarget(
        nullptr,
        [weak, file](UIControl&) {
          if (auto self = weak.lock()) self->simulatePick({file});
        },
        UIControlEventTouchUpInside);
    root->addSubview(button);
    top += 44;
  }
  auto cancel = std::make_shared<UIButton>(UIButton::ButtonType::system);
  cancel->setFrame(CGRect{20, top + 10, 350, 36});
  cancel->setTitle("Cancel", UIControlStateNormal);
  cancel->addTarget(
      nullptr,
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->simulateCancel();
      },
      UIControlEventTouchUpInside);
  root->addSubview(cancel);
}

void UIDocumentPickerViewController::simulatePick(const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> urls;
  for (const auto& file : files) urls.push_back(fileURL(file));
  if (!allowsMultipleSelection && urls.size() > 1) urls.resize(1);
  finish([this, urls](UIDocumentPickerDelegate& listener) { listener.didPickDocumentsAt(*this, urls); });
}

void UIDocumentPickerViewController::simulateCancel() {
  finish([this](UIDocumentPickerDelegate& listener) { listener.documentPickerWasCancelled(*this); });
}

void UIDocumentPickerViewController::finish(std::function<void(UIDocumentPickerDelegate&)> tell) {
  auto keep = sharedAs<UIDocumentPickerViewController>();
  if (presentingViewController()) dismiss(true);
  if (auto listener = delegate.lock()) tell(*listener);
}

}  // namespace platform
