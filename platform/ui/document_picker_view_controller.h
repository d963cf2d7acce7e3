#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace platform {

class UIDocumentPickerViewController;

class UIDocumentPickerDelegate {
 public:
  virtual ~UIDocumentPickerDelegate() = default;
  // The picked files as "file://" addresses.
  virtual void didPickDocumentsAt(UIDocumentPickerViewController& picker, const std::vector<std::string>& urls) = 0;
  virtual void documentPickerWasCancelled(UIDocumentPickerViewController& picker) = 0;
};

// The system's file picker. It lists the files on offer (set by tests; the documents folder by
// default) as buttons named after them, and a "Cancel" button; a pick or a cancel dismisses the
// picker, then tells the delegate.
class UIDocumentPickerViewController : public UIViewController {
 public:
  // Uniform type identifiers, such as "com.adobe.pdf" or "public.item" (any file).
  UIDocumentPickerViewController(std::vector<std::string> contentTypes, bool asCopy);

  const std::vector<std::string>& contentTypes() const { return contentTypes_; }
  bool asCopy() const { return asCopy_; }
  bool allowsMultipleSelection = false;
  bool shouldShowFileExtension = false;
  std::weak_ptr<UIDocumentPickerDelegate> delegate;

  // The files the picker offers; none set means the files of the documents folder.
  static void setOfferedFiles(std::vector<std::filesystem::path> files);
  static std::vector<std::filesystem::path> offeredFiles();
  static void resetOfferedFiles();

  void loadView() override;

  // What the user does in the picker's own screen.
  void simulatePick(const std::vector<std::filesystem::path>& files);
  void simulateCancel();

 private:
  void finish(std::function<void(UIDocumentPickerDelegate&)> tell);

  std::vector<std::string> contentTypes_;
  bool asCopy_;
};

}  // namespace platform
