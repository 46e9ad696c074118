#pragma once
#include <span>
#include <string>
#include <tuple>

#include "platform/Reflection.h"

/// The texture names of the player's equipped gear, saved as "Suit.json". Each loader puts one
/// gear texture and a shader on the gear's shared material, so every model wearing it changes.
class RiderQualty {
public:
    std::string clothe = "suit_starter_suit";
    std::string helmet = "helmet_starter_helmet";
    std::string glove = "glove_starter_gloves";
    std::string bike = "bike_rookie_125";
    std::string boots = "boots_starter_boots";
    std::string glasses = "goggles_starter_goggles";

    void LoadingClothe(const std::string& shader);
    void LoadingHelmet(const std::string& shader);
    void LoadingGlove(const std::string& shader);
    void LoadingBike(const std::string& shader);
    void LoadingBoots(const std::string& shader);
    void LoadingGlasses(const std::string& shader);

    /// One gear category: its resource folder, the field naming its texture and the field naming its
    /// shared material.
    struct Slot {
        const char* folder;
        std::string RiderQualty::*texture;
        std::string RiderQualty::*material;
    };
    /// The six categories in loading order: suit, helmet, gloves, bike, boots, goggles.
    static std::span<const Slot> Slots();
    /// "Clothes/Clothe" and the like: the shared material of a category.
    std::string MaterialPath(const Slot& slot) const { return slot.folder + this->*slot.material; }

    /// Only the six texture names are stored; the material names are fixed.
    static constexpr auto fields() {
        using T = RiderQualty;
        return std::tuple{field("clothe", &T::clothe), field("helmet", &T::helmet),
                          field("glove", &T::glove),   field("bike", &T::bike),
                          field("boots", &T::boots),   field("glasses", &T::glasses)};
    }

private:
    void LoadGear(const std::string& folder, const std::string& materialName, const std::string& textureName,
                  const std::string& shader, bool withNormalMap) const;

    std::string matClothe = "Clothe";
    std::string matClotheNormal = "Bump";
    std::string matHelmet = "Helmet";
    std::string matGlove = "Glove";
    std::string matBike = "Bike";
    std::string matBoots = "Boot";
    std::string matGlasses = "Glasess";
};
