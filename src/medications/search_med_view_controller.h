/*
 * Declares a picker screen that is its own table data source, table delegate and text field
 * delegate, so the list, the search field and the buttons all work on one `filter`. The view
 * pointers are empty until `loadView` fills them, and `viewDidLoad` then wires them and starts the
 * fetch. A choice leaves through the inherited `delegate`, after which `close` pops the screen.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/components/medicine_filter.h"
#include "src/medications/search_med_view_model.h"
#include "src/base/medicine_picker.h"
#include "src/base/unsent_words.h"

namespace app {

// The medicine catalogue as a searchable list; hands back the chosen medicine once and closes.
class SearchMedViewController : public BaseViewController,
                                public MedicinePicker,
                                public platform::UITableViewDataSource,
                                public platform::UITableViewDelegate,
                                public platform::UITextFieldDelegate,
                                public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void loadMedicines();
  // Clears the typed text and the filter together, so no old search outlives the text that caused
  // it.
  void resetSearch();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // Returns true on each path, so the field accepts the edit; the work lies in telling `filter`
  // about it first.
  bool shouldChangeCharactersIn(platform::UITextField& field, platform::NSRange range,
                                const std::string& replacement) override;
  bool textFieldShouldClear(platform::UITextField& field) override;
  bool textFieldShouldReturn(platform::UITextField& field) override;

  void nextBtnAction();
  // The search field's cross: back to the whole catalogue, shown at once.
  void crossBtnAction();
  void backBtnAction();
  void notificationBtnAction();

  // A medicine typed and not yet handed back.
  std::vector<UnsentThing> unsentThings() const override;

  std::shared_ptr<platform::UILabel> lblHeader;
  std::shared_ptr<platform::UIImageView> imgSearchCross;
  std::shared_ptr<platform::UIButton> btnSearchCross;
  std::shared_ptr<platform::UITextField> searchTextfield;
  std::shared_ptr<platform::UIView> viewSearch;
  std::shared_ptr<platform::UIButton> nextBtnOutlt;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UITableView> searchTableView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  // Owned by a shared pointer because `fetchMedicines` takes a weak pointer to its own model,
  // which needs such an owner.
  std::shared_ptr<SearchMedViewModel> viewModel = std::make_shared<SearchMedViewModel>();
  MedicineFilter filter;

 private:
  void showAddButton();
  void close();
};

}  // namespace app
