#pragma once

namespace app {

// Registers the component kit's scenes and nibs: the web page viewer under "Main", and the nibs
// "DropDownCell", "QuesTableViewCell" and "DataTableViewCell". The app calls it at start-up.
void registerComponentScenes();

}  // namespace app
