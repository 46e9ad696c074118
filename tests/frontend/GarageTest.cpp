// The garage shops on a small UI built here: tiles from the shipped catalogue, the shared action
// control, the read-out and the files the shop writes ("Inventory.json", "Suit.json").
#include <gtest/gtest.h>

#include <string>

#include "../platform/ui/UiTestHelpers.h"
#include "frontend/GarageManager.h"
#include "frontend/GearMenu.h"
#include "frontend/GearTab.h"
#include "frontend/InventoryUpdater.h"
#include "frontend/ItemTab.h"
#include "frontend/UsernameRider.h"
#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "state/DataResources.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

namespace {
using uitest::MakeImage;

// A world with one garage manager, its action button and a money read-out. Tests add the shops
// they need with Shop, press tiles or the shared button, and compare the live state with the files
// on disk.
class GarageTest : public uitest::UiWorldTest {
protected:
    void SetUp() override {
        // The data folder is redirected before the base set-up and before the profile and look are
        // touched, so reads and writes go to the temporary folder. The preferences are then
        // reloaded to drop values held from another folder.
        Files::SetDataDir(data.path());
        PlayerPrefs::Reload();
        UiWorldTest::SetUp();
        Toast::Clear();
        ASSERT_NE(StaticData::Instance(), nullptr);
        ASSERT_NE(DataResources::Instance(), nullptr);
        ASSERT_NE(QualityManager::Instance(), nullptr);
        // Profile and look are reached through shared instances, so both get default values here;
        // money or gear from an earlier test would change what counts as owned or locked.
        StaticData::Instance()->itemContainer = ModelContainer();
        QualityManager::Instance()->riderQuality = RiderQualty();

        GameObject* manager = MakeImage(canvas, "Garage", {0, 0}, {10, 10})->gameObject();
        // The manager stays inactive until its button and texts are assigned, and is switched on
        // last, after the read-out. Its enabling code therefore finds everything in place.
        manager->SetActive(false);
        garage = manager->AddComponent<GarageManager>();
        Image* control = MakeImage(canvas, "UseButton", {600, -400}, {300, 100});
        garage->useButton = control->gameObject()->AddComponent<Button>();
        garage->buyText = MakeImage(control->gameObject(), "Caption", {0, 0}, {1, 1})->gameObject()->AddComponent<Text>();
        garage->priceText = MakeImage(control->gameObject(), "Price", {0, 0}, {1, 1})->gameObject()->AddComponent<Text>();
        GameObject* readout = engine.CreateObject("Readout");
        readout->SetActive(false);
        inventory = readout->AddComponent<InventoryUpdater>();
        inventory->moneyText = readout->AddComponent<Text>();
        readout->SetActive(true);
        manager->SetActive(true);
    }
    void TearDown() override {
        // The world is torn down before the loaded resources are cleared, so its objects go while
        // their sprites still exist. The temporary folder is a member and outlasts this method.
        UiWorldTest::TearDown();
        Resources::Clear();
        PlayerPrefs::Reload();
    }

    /// A shop of `kind` whose tile template is a button with an icon and a hover mark.
    GearMenu* Shop(const char* registeredName) {
        GameObject* go = engine.CreateObject(registeredName);
        // The component is created from its registered name and cast without a check, so the name
        // must belong to a GearMenu type.
        auto* menu = static_cast<GearMenu*>(go->AddComponent(registeredName));
        Image* list = MakeImage(canvas, std::string(registeredName) + "List", {0, 0}, {1200, 200});
        menu->itemContainer = list->transform();
        Image* tile = MakeImage(canvas, "Tile", {0, 0}, {100, 100});
        // This tile is only the pattern for the spawned ones, so it stays hidden and is not one of
        // the shop's tabs.
        tile->gameObject()->SetActive(false);
        auto* tab = tile->gameObject()->AddComponent<GearTab>();
        tab->thisImage = tile;
        tab->thisButton = tile->gameObject()->AddComponent<Button>();
        tab->icon = MakeImage(tile->gameObject(), "Icon", {0, 0}, {80, 80});
        tab->hover = MakeImage(tile->gameObject(), "Hover", {0, 0}, {100, 100})->gameObject();
        tab->hover->SetActive(false);
        // The click is stored as data, a target and a method name, in the way a scene file would
        // hold it. Pressing a tile's button in the tests goes through this call and not straight
        // to OnClick.
        PersistentCall click;
        click.target.SetObject(tab);
        click.method = "OnClick";
        tab->thisButton->onClick.calls.push_back(click);
        menu->tabTemplate = tile->gameObject();
        menu->lockedItem.Set(Resources::Load<Sprite>("UI/Icons/lock"), "UI/Icons/lock");
        return menu;
    }
    // The shop's list must be open, since closing it empties spawnedTabs; at() then throws instead
    // of reading past the end.
    static GearTab* Tile(GearMenu* m, size_t i) { return m->spawnedTabs.at(i).get(); }
    std::string Caption() const { return garage->buyText->text; }
    std::string Price() const { return garage->priceText->text; }
    // A missing file reads as empty text, so a search for an item name in it fails the test
    // plainly.
    static std::string SuitFile() { return Files::TryReadAllText(QualityManager::SuitPath()).value_or(""); }
    // Parses the profile from disk into a fresh container, so a change made only in memory does
    // not show up here. A missing file gives the default values.
    static ModelContainer SavedProfile() {
        ModelContainer saved;
        FromJsonText(Files::TryReadAllText(StaticData::ProfilePath()).value_or("{}"), saved, nullptr);
        return saved;
    }

    TempDir data;
    GarageManager* garage = nullptr;
    InventoryUpdater* inventory = nullptr;
};

TEST_F(GarageTest, OpeningAListOwnsSelectsAndShowsTheWornItemAsUsed) {
    GearMenu* helmets = Shop("HelmetMenu");
    // True opens the list and false closes it. Opening also records the worn item as owned, both
    // in memory and in the profile file, which is why index 0 appears without a purchase.
    helmets->SpawnItem(true);
    ASSERT_EQ(helmets->spawnedTabs.size(), 7u);
    EXPECT_EQ(helmets->selectedItem->pathItem, "helmet_starter_helmet");
    EXPECT_TRUE(Tile(helmets, 0)->hover->activeSelf());
    EXPECT_FALSE(Tile(helmets, 1)->hover->activeSelf());
    EXPECT_EQ(StaticData::Instance()->itemContainer.helmets, std::vector<int>{0}) << "the starting gear became owned";
    EXPECT_EQ(SavedProfile().helmets, std::vector<int>{0});
    // Clicking the equipped item: "Used", no price, a disabled control.
    Tile(helmets, 0)->thisButton->Press();
    EXPECT_EQ(Caption(), "Used");
    EXPECT_EQ(Price(), "");
    EXPECT_FALSE(garage->useButton->interactable);
}

TEST_F(GarageTest, ItemsAboveTheStarsShowTheLockAndIgnoreClicksUnlessWorn) {
    StaticData::Instance()->itemContainer.star = 100;
    // The look is changed while the manager is off, so switching it back on makes it take the
    // champion gloves as the equipped pair. A change made with the manager on would count as a
    // preview.
    garage->gameObject()->SetActive(false);
    QualityManager::Instance()->riderQuality.glove = "glove_champion";  // worn, though 650 stars
    garage->gameObject()->SetActive(true);
    GearMenu* gloves = Shop("GlovesMenu");
    gloves->SpawnItem(true);
    // A reference to the live catalogue, not a copy: the shop sets isLocked and isOwned on these
    // same items, and selectedItem is compared with their addresses.
    const auto& items = DataResources::Instance()->gloveContainer.items;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        // The limit is strict: with 100 stars an item needing 100 is open and one needing 101 is
        // locked. The worn gloves need 650, so they show the lock although they are owned.
        const bool locked = items[i].stars > 100;
        EXPECT_EQ(items[i].isLocked, locked);
        EXPECT_EQ(Tile(gloves, i)->icon->sprite.get() == gloves->lockedItem.get(), locked);
        EXPECT_EQ(Tile(gloves, i)->thisButton->interactable, !locked);
    }
    // The worn champion gloves: owned, selected and "Used".
    EXPECT_TRUE(items[6].isOwned);
    EXPECT_EQ(gloves->selectedItem, &items[6]);
    EXPECT_EQ(Caption(), "Used");
    // A click on a locked tile changes nothing.
    Tile(gloves, 5)->thisButton->Press();
    // The tile's button is not interactable, so the press never reaches the shop and the selection
    // stays on the worn gloves.
    EXPECT_EQ(gloves->selectedItem, &items[6]);
    EXPECT_EQ(QualityManager::Instance()->riderQuality.glove, "glove_champion");
}

TEST_F(GarageTest, MoneyEqualToThePriceBuysInOneSaveAndLeavesNothing) {
    StaticData::Instance()->itemContainer.star = 100;
    // Exactly the price, so the shop must accept equal money, and 70 - 70 leaves 0. The toast test
    // covers the other side of the limit with 69.
    StaticData::Instance()->itemContainer.money = 70;  // the Stripe helmet's price
    GearMenu* helmets = Shop("HelmetMenu");
    helmets->SpawnItem(true);
    Tile(helmets, 1)->thisButton->Press();
    EXPECT_EQ(Caption(), "Buy");
    EXPECT_EQ(Price(), "$70");
    EXPECT_EQ(garage->buyText->alignment, TextAnchor::MiddleLeft);
    EXPECT_TRUE(garage->useButton->interactable);
    // Called directly, since this test has no popup manager to ask the question.
    helmets->Buy();  // what the popup's "Sure" runs
    EXPECT_EQ(StaticData::Money(), 0);
    const ModelContainer saved = SavedProfile();
    EXPECT_EQ(saved.money, 0);
    // Index 0 was added when the list opened and 1 by the purchase. Money and ownership are read
    // from one saved profile, so a payment without its item would be noticed.
    EXPECT_EQ(saved.helmets, (std::vector<int>{0, 1}));
    EXPECT_EQ(Caption(), "Used");
    EXPECT_EQ(GarageManager::helmet, "helmet_stripe");
    // The test never refreshes the read-out itself; the purchase has to do it.
    EXPECT_EQ(inventory->moneyText->text, "0");
    EXPECT_NE(SuitFile().find("helmet_stripe"), std::string::npos);
}

TEST_F(GarageTest, BuyingFromThePopupEquipsShowsUsedAndSavesProfileAndLook) {
    GameObject* popups = MakeImage(canvas, "Popups", {0, 0}, {1920, 1080})->gameObject();
    auto* manager = popups->AddComponent<PopupManager>();
    manager->popupTemplate = Resources::LoadTemplate("ui/Popup");
    manager->container = popups->transform();
    ASSERT_TRUE(manager->popupTemplate);
    StaticData::Instance()->itemContainer.star = 1000;
    StaticData::Instance()->itemContainer.money = 1000;
    // Money was written straight into the profile, which does not tell the read-out, so it is
    // refreshed by hand once. After the purchase it must follow by itself: 1000 - 450 = 550.
    inventory->UpdateInventory();
    EXPECT_EQ(inventory->moneyText->text, "1000");
    GearMenu* bikes = Shop("BikeMenu");
    bikes->SpawnItem(true);
    Tile(bikes, 2)->thisButton->Press();  // Mudhawk 250, 450
    EXPECT_EQ(Price(), "$450");
    // For an unowned item the shared button only opens the question; the money moves when the
    // popup's own button is pressed.
    garage->useButton->Press();
    Popup* popup = manager->Topmost();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text, "Are you sure want to buy this Bike?");
    EXPECT_EQ(popup->rightText->text, "Sure");
    EXPECT_EQ(StaticData::Money(), 1000) << "nothing is bought before the answer";
    popup->sureButton->Press();
    EXPECT_EQ(StaticData::Money(), 550);
    EXPECT_EQ(inventory->moneyText->text, "550");
    EXPECT_EQ(Caption(), "Used");
    EXPECT_FALSE(garage->useButton->interactable);
    EXPECT_EQ(GarageManager::bike, "bike_mudhawk_250");
    const ModelContainer saved = SavedProfile();
    EXPECT_EQ(saved.money, 550);
    // The starting bike, index 0, stays owned beside the new one.
    EXPECT_EQ(saved.bikes, (std::vector<int>{0, 2}));
    EXPECT_NE(SuitFile().find("bike_mudhawk_250"), std::string::npos);
    // A second press of the control cannot buy again: it is "Used" now.
    garage->useButton->Press();
    EXPECT_EQ(manager->Topmost(), nullptr);
}

TEST_F(GarageTest, TooLittleMoneyShowsTheToastAndChangesNothing) {
    StaticData::Instance()->itemContainer.star = 100;
    // One short of the helmet's price of 70. The refusal must leave money and ownership alone,
    // while the look keeps the helmet that the tile press put on for preview.
    StaticData::Instance()->itemContainer.money = 69;
    GearMenu* helmets = Shop("HelmetMenu");
    helmets->SpawnItem(true);
    Tile(helmets, 1)->thisButton->Press();
    helmets->Buy();
    ASSERT_FALSE(Toast::Active().empty());
    EXPECT_EQ(Toast::Active().back().text, "Your money is not enough");
    EXPECT_EQ(StaticData::Money(), 69);
    EXPECT_EQ(StaticData::Instance()->itemContainer.helmets, std::vector<int>{0});
    EXPECT_EQ(QualityManager::Instance()->riderQuality.helmet, "helmet_stripe") << "the preview stays";
}

TEST_F(GarageTest, APreviewThenTheEquippedItemLeavesSuitJsonUnchanged) {
    StaticData::Instance()->itemContainer.star = 1000;
    GearMenu* helmets = Shop("HelmetMenu");
    helmets->SpawnItem(true);
    const std::string before = SuitFile();
    // Shows that opening the list has already written the look. Without this, two empty texts
    // would compare equal below and prove nothing.
    ASSERT_NE(before.find("helmet_starter_helmet"), std::string::npos);
    Tile(helmets, 4)->thisButton->Press();  // preview the unowned Skull helmet
    // A preview changes the look in memory; the file keeps the equipped helmet.
    EXPECT_EQ(QualityManager::Instance()->riderQuality.helmet, "helmet_skull");
    Tile(helmets, 0)->thisButton->Press();  // back to the equipped one
    EXPECT_EQ(SuitFile(), before);
    EXPECT_EQ(Caption(), "Used");
    // The next start therefore does not hand out the previewed helmet.
    helmets->SpawnItem(false);
    // Opening a list makes the worn item owned, so a preview left in place would become a free
    // helmet. Closing and reopening runs that step again, and item 4 must still be unowned.
    helmets->SpawnItem(true);
    EXPECT_FALSE(DataResources::Instance()->helmetContainer.items[4].isOwned);
}

TEST_F(GarageTest, SwitchingCategoryPutsTheEquippedHelmetBackBeforeTheGlovesList) {
    StaticData::Instance()->itemContainer.star = 1000;
    GearMenu* helmets = Shop("HelmetMenu");
    GearMenu* gloves = Shop("GlovesMenu");
    helmets->SpawnItem(true);
    Tile(helmets, 3)->thisButton->Press();  // preview the Lightning helmet
    EXPECT_EQ(QualityManager::Instance()->riderQuality.helmet, "helmet_lightning");
    // Closing puts the equipped helmet back and empties the tiles. It comes before the gloves
    // open, so the previewed helmet is gone from the look when the next shop starts.
    helmets->SpawnItem(false);
    EXPECT_EQ(QualityManager::Instance()->riderQuality.helmet, "helmet_starter_helmet");
    EXPECT_TRUE(helmets->spawnedTabs.empty());
    gloves->SpawnItem(true);
    EXPECT_EQ(gloves->spawnedTabs.size(), 7u);
    EXPECT_EQ(StaticData::Instance()->itemContainer.helmets, std::vector<int>{0});
    EXPECT_FALSE(DataResources::Instance()->helmetContainer.items[3].isOwned);
}

TEST_F(GarageTest, AnOwnedItemOffersUseAndEquipsOnIt) {
    StaticData::Instance()->itemContainer.star = 1000;
    // Boots 0 are the worn pair, so 2 is owned but not worn, the one state that offers "Use".
    StaticData::Instance()->itemContainer.boots = {0, 2};
    GearMenu* boots = Shop("BootsMenu");
    boots->SpawnItem(true);
    Tile(boots, 2)->thisButton->Press();
    EXPECT_EQ(Caption(), "Use");
    EXPECT_EQ(Price(), "");
    // An owned item is equipped by this single press, without a question or a price, and the look
    // is saved at once.
    garage->useButton->Press();
    EXPECT_EQ(Caption(), "Used");
    EXPECT_EQ(GarageManager::boots, "boots_mudder");
    EXPECT_NE(SuitFile().find("boots_mudder"), std::string::npos);
}

TEST_F(GarageTest, TheNameSaveIsOffWhileTheInputIsEmpty) {
    GameObject* editor = MakeImage(canvas, "NameEditor", {0, 0}, {600, 200})->gameObject();
    // Inactive until the panel, input and button are assigned, because enabling the editor fills
    // the input with the current name.
    editor->SetActive(false);
    auto* names = editor->AddComponent<UsernameRider>();
    names->panel = editor->GetComponent<RectTransform>();
    names->inputField = MakeImage(editor, "Input", {0, 0}, {400, 80})->gameObject()->AddComponent<InputField>();
    names->saveButton = MakeImage(editor, "Save", {0, -80}, {200, 60})->gameObject()->AddComponent<Button>();
    editor->SetActive(true);
    EXPECT_EQ(names->inputField->text(), "Player");
    names->inputField->SetText("");
    // The save button is updated as frames run, so a frame has to pass between changing the text
    // and reading the button.
    Frame();
    EXPECT_FALSE(names->saveButton->interactable);
    // Spaces alone count as an empty name.
    names->inputField->SetText("   ");
    Frame();
    EXPECT_FALSE(names->saveButton->interactable);
    names->inputField->SetText(" Ayla ");
    Frame();
    EXPECT_TRUE(names->saveButton->interactable);
    // Save stores the name without its outer spaces, so " Ayla " becomes "Ayla" in memory and in
    // the profile file.
    names->Save();
    EXPECT_EQ(StaticData::Username(), "Ayla");
    EXPECT_EQ(SavedProfile().username, "Ayla");
    // Back (Escape) closes the editor.
    EXPECT_TRUE(BackStack::Back());
    EXPECT_FALSE(editor->activeSelf());
}
}  // namespace

namespace {
using SpareTileTest = uitest::UiWorldTest;

TEST_F(SpareTileTest, AClickRaisesTheIdAndTheHoverHidesTheTilesOwnImage) {
    // This image sits on the same object as the tab and is never assigned to it, so the tab has to
    // find it by itself. The picture and hover mark are children with images of their own.
    Image* tile = MakeImage(canvas, "Spare", {0, 0}, {200, 200});
    auto* tab = tile->gameObject()->AddComponent<ItemTab>();
    tab->itemImage = MakeImage(tile->gameObject(), "Picture", {0, 0}, {150, 150});
    tab->hover = MakeImage(tile->gameObject(), "Hover", {0, 0}, {200, 200})->gameObject();
    auto sprite = Resources::Load<Sprite>("Boots/Icons/boots_trail");
    ASSERT_NE(sprite, nullptr);
    // Starts at a value that no tile here uses, so a callback that never ran cannot pass for id 5.
    int clicked = -1;
    tab->Set(5, sprite, [&](int id) { clicked = id; });
    EXPECT_EQ(tab->itemImage->sprite.get(), sprite.get());
    tab->Click();
    EXPECT_EQ(clicked, 5);
    tab->ActivateHover(true);
    EXPECT_TRUE(tab->hover->activeSelf());
    // Only the tile's own image component is switched off. The object stays active, otherwise its
    // hover child would vanish with it.
    EXPECT_FALSE(tile->enabled());
    tab->ActivateHover(false);
    EXPECT_FALSE(tab->hover->activeSelf());
    EXPECT_TRUE(tile->enabled());
}
}  // namespace
