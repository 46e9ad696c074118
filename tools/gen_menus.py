#!/usr/bin/env python3
"""Writes the results scene and the career, free-ride, track-preview and trophy-cabinet panels
(standard library only). Same input, same files:

    python3 tools/gen_menus.py            # writes assets/scenes/ResultMenu.json and assets/resources/menus/
    python3 tools/gen_menus.py --out DIR  # DIR/scenes/ResultMenu.json and DIR/resources/menus/

Everything is laid out on the 1920 x 1080 reference canvas in the menu art's style (tools/gen_ui.py):
orange and dark buttons with an icon beside the caption, panels framed in orange, gold headings
and grey hints. Object paths in the fields ("Career/Race:Button") name the objects built here.
"""
import argparse
import json
import os

CENTRE = ((0.5, 0.5), (0.5, 0.5))
LEFT = ((0, 0.5), (0, 0.5))
RIGHT = ((1, 0.5), (1, 0.5))
TOP = ((0.5, 1), (0.5, 1))
BOTTOM = ((0.5, 0), (0.5, 0))
TOP_LEFT = ((0, 1), (0, 1))
TOP_RIGHT = ((1, 1), (1, 1))
TOP_EDGE = ((0, 1), (1, 1))
FILL = ((0, 0), (1, 1))

WHITE = (1, 1, 1, 1)
GOLD = (1, 0.76, 0.03, 1)
GREY = (0.75, 0.78, 0.82, 1)


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor[0], "anchorMax": anchor[1],
                                                 "anchoredPosition": pos, "sizeDelta": size, "pivot": pivot}}


def node(name, anchor, pos, size, comps=(), children=None, pivot=(0.5, 0.5), active=None, scale=None):
    """A screen object: its rectangle, then its components and children."""
    o = {"name": name, "components": [rect(anchor, pos, size, pivot)] + list(comps)}
    if children is not None:
        o["children"] = list(children)
    if active is not None:
        o["active"] = active
    if scale is not None:
        o["scale"] = scale
    return o


def plain(name, comps):
    """An object without a rectangle (the scene's managers)."""
    return {"name": name, "components": list(comps)}


def template_node(name, template, active=None):
    o = {"name": name, "template": template}
    if active is not None:
        o["active"] = active
    return o


def comp(kind, fields=None):
    return {"type": kind} if fields is None else {"type": kind, "fields": fields}


def text(value, size, color=WHITE, align=4, style=1):
    """Bold and centred unless told otherwise; text never takes the pointer."""
    return comp("Text", {"text": value, "fontSize": size, "color": color, "alignment": align,
                         "fontStyle": style, "raycastTarget": False})


def image(sprite, color=WHITE, raycast=False, sliced=False, keep_aspect=False):
    fields = {"sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        fields["type"] = 1
    if keep_aspect:
        fields["preserveAspect"] = True
    return comp("Image", fields)


def call(target, method, *arg):
    c = {"target": target, "method": method}
    if arg:
        c["arg"] = arg[0]
    return c


def button(calls=None):
    return comp("Button") if calls is None else comp("Button", {"onClick": calls})


def icon_button(name, anchor, pos, size, icon, caption, calls, dark=False, active=None):
    """A menu button: the icon sits at the left at 60 % of the height, the caption fills the rest."""
    h = size[1]
    sprite = "UI/Menu/button_dark" if dark else "UI/Menu/button_orange"
    return node(name, anchor, pos, size, [image(sprite, raycast=True, sliced=True), button(calls)],
                children=[node("Icon", LEFT, (h * 0.55, 0), (h * 0.6, h * 0.6),
                               [image("UI/Icons/" + icon, keep_aspect=True)]),
                          node("Caption", CENTRE, (h * 0.6 / 2, 0), (size[0] - h, h), [text(caption, 40)])],
                active=active)


# The results table's columns: name, x of the centre, width, alignment (3 left, 4 centred).
COLUMNS = [("No", -400, 90, 3), ("Name", -130, 420, 3), ("Time", 200, 220, 4), ("Best", 390, 200, 4)]


def columns(height, captions, size, color=WHITE, style=1):
    return [node(name, CENTRE, (x, 0), (w, height), [text(caption, size, color, align=align, style=style)])
            for (name, x, w, align), caption in zip(COLUMNS, captions)]


def results_managers():
    row = "ResultCanvas/Table/RowTemplate"
    return [plain("ResultManager", [
        comp("FinishResultManager", {
            "moneyText": "ResultCanvas/Earnings/MoneyText:Text",
            "starText": "ResultCanvas/Earnings/StarText:Text",
            "dataFinishTabTemplate": row,
            "dataFinishContainer": "ResultCanvas/Table/Rows",
            "raceChart": "ResultCanvas/Chart:RaceChartView"}),
        comp("DelayAction", {"delay": 0.6, "onAction": [call("ResultManager:FinishResultManager", "SetFinishData")]})]),
        plain("Announcer", [comp("UnlockedManager", {
            "tab": "ResultCanvas/UnlockedPanel/TileTemplate",
            "trophyTab": "ResultCanvas/TrophyPanel/Trophy:Image",
            "trophyText": "ResultCanvas/TrophyPanel/Line:Text",
            "container": "ResultCanvas/UnlockedPanel/Tiles",
            "onSpawning": [call("ResultCanvas/UnlockedPanel", "SetActive", True)],
            "onUnlockTrophy": [call("ResultCanvas/TrophyPanel", "SetActive", True)]})])]


def earnings():
    return node("Earnings", TOP_RIGHT, (-40, -40), (560, 80), children=[
        node("CoinIcon", LEFT, (30, 0), (60, 60), [image("UI/Icons/coin", keep_aspect=True)]),
        node("MoneyText", LEFT, (160, 0), (180, 70), [text("+0", 48, GOLD, align=3)]),
        node("StarIcon", LEFT, (310, 0), (60, 60), [image("UI/Icons/star", keep_aspect=True)]),
        node("StarText", LEFT, (440, 0), (180, 70), [text("+0", 48, GOLD, align=3)])], pivot=(1, 1))


def results_table():
    """The finishing order: a header and one row per rider, copied from the row template."""
    row = "ResultCanvas/Table/RowTemplate"
    return node("Table", CENTRE, (-430, -10), (1000, 760), [image("UI/Menu/panel", sliced=True)], children=[
        node("Header", TOP, (0, -20), (940, 50), children=columns(50, ["#", "RIDER", "TOTAL", "BEST LAP"], 28, GREY),
             pivot=(0.5, 1)),
        node("Rows", TOP, (0, -80), (940, 660), [comp("VerticalLayoutGroup", {"spacing": 10, "childAlignment": 1})],
             pivot=(0.5, 1)),
        node("RowTemplate", TOP, (0, 0), (940, 62), [
            image("UI/Results/row_odd"),
            comp("FinishDataTab", {
                "noText": row + "/No:Text",
                "nameText": row + "/Name:Text",
                "timesText": row + "/Time:Text",
                "bestTimesText": row + "/Best:Text",
                "backgroundImage": row + ":Image",
                "backgrounds": ["UI/Results/row_odd", "UI/Results/row_even", "UI/Results/row_player"]})],
             children=columns(60, ["1.", "Rider", "00:00:000", "00:00:000"], 34, style=0), pivot=(0.5, 1), active=False)])


def results_chart():
    """The player's race in pictures: every rider's place lap by lap and the player's lap bars."""
    def axis_label(name, pos, size, caption, font, align):
        return node(name, CENTRE, pos, size, [text(caption, font, GREY, align=align, style=0)])
    return node("Chart", CENTRE, (510, -10), (760, 760), [
        image("UI/Menu/panel", sliced=True),
        comp("RaceChartView", {
            "placeChart": "ResultCanvas/Chart/Places/Lines:LineChart",
            "lapChart": "ResultCanvas/Chart/Laps/Bars:LineChart",
            "lapTimesText": "ResultCanvas/Chart/Laps/Times:Text"})], children=[
        node("PlacesTitle", CENTRE, (0, 330), (700, 50), [text("PLACE LAP BY LAP", 30, GREY)]),
        node("Places", CENTRE, (20, 110), (640, 330), [image("UI/white", (1, 1, 1, 0.05))], children=[
            axis_label("First", (-360, 150), (60, 40), "1st", 26, 5),
            axis_label("Last", (-360, -150), (60, 40), "last", 26, 5),
            axis_label("Start", (-300, -195), (120, 36), "lap 1", 24, 3),
            axis_label("End", (260, -195), (120, 36), "finish", 24, 5),
            node("Lines", FILL, (0, 0), (-30, -30), [comp("LineChart", {"raycastTarget": False})])]),
        node("LapsTitle", CENTRE, (0, -130), (700, 50), [text("YOUR LAP TIMES", 30, GREY)]),
        node("Laps", CENTRE, (20, -250), (640, 170), [image("UI/white", (1, 1, 1, 0.05))], children=[
            node("Bars", FILL, (0, 0), (-20, -20), [comp("LineChart", {"raycastTarget": False})]),
            node("Times", CENTRE, (0, -115), (700, 40), [text("", 26, style=0)])])])


def trophy_announcement():
    """The trophy won, over a dark veil; OK hands over to the tiles of what came within reach."""
    return node("TrophyPanel", FILL, (0, 0), (0, 0), [image("UI/white", (0, 0, 0, 0.78), raycast=True)], children=[
        node("Glow", CENTRE, (0, 70), (520, 520), [image("UI/circle", (1, 0.8, 0.2, 0.35))]),
        node("Trophy", CENTRE, (0, 70), (380, 380), [image("UI/white", keep_aspect=True)]),
        node("Line", CENTRE, (0, -200), (1400, 90), [text("", 60, GOLD)]),
        icon_button("Close", CENTRE, (0, -340), (360, 110), "check", "OK",
                    [call("ResultCanvas/TrophyPanel", "SetActive", False),
                     call("Announcer:UnlockedManager", "SpawnUnlockedItems")])], active=False)


def unlocked_panel():
    """The items and tracks the race brought within reach, one framed tile each."""
    return node("UnlockedPanel", FILL, (0, 0), (0, 0), [image("UI/white", (0, 0, 0, 0.72), raycast=True)], children=[
        node("Title", CENTRE, (0, 260), (1200, 90), [text("NOW WITHIN REACH", 64, GOLD)]),
        node("Tiles", CENTRE, (0, 20), (1700, 240), [comp("HorizontalLayoutGroup", {"spacing": 30, "childAlignment": 4})]),
        node("TileTemplate", CENTRE, (0, 0), (220, 220), children=[
            node("Frame", CENTRE, (0, 0), (220, 220), [image("UI/Menu/tile", sliced=True)], children=[
                node("Picture", CENTRE, (0, 0), (180, 180), [image("UI/white", keep_aspect=True)])])], active=False),
        icon_button("Close", CENTRE, (0, -330), (360, 110), "check", "OK",
                    [call("ResultCanvas/UnlockedPanel", "SetActive", False)])], active=False)


def results_scene():
    """The results scene: the table row by row, the place chart and lap bars, the earnings, Home and
    Restart, the trophy announcement and the tiles of what came within reach; every button clicks."""
    results = "ResultManager:FinishResultManager"
    canvas = node("ResultCanvas", FILL, (0, 0), (0, 0), [comp("CanvasScaler"), comp("Canvas", {"sortingOrder": 0})],
                  children=[
        node("Background", FILL, (0, 0), (0, 0), [image("UI/white", (0.08, 0.09, 0.12, 1))]),
        node("Stripe", TOP_EDGE, (0, 0), (0, 140), [image("UI/white", (0.14, 0.16, 0.21, 1))], pivot=(0.5, 1)),
        node("Title", TOP_LEFT, (60, -70), (900, 100), [text("RACE RESULTS", 64, align=3)], pivot=(0, 0.5)),
        earnings(),
        results_table(),
        results_chart(),
        icon_button("Home", BOTTOM, (-230, 60), (400, 100), "home", "HOME", [call(results, "Home")]),
        icon_button("Restart", BOTTOM, (230, 60), (400, 100), "restart", "RESTART", [call(results, "Restart")]),
        trophy_announcement(),
        unlocked_panel()])
    return {"objects": results_managers() + [canvas, template_node("ClickSound", "ui/ClickSound")]}


# The career's places: name, the range of career tracks in the catalogue, the strip picture.
PLACES = [("Green Valley Cup", 0, 5, "green_valley_cup"), ("Desert Storm", 5, 9, "desert_storm"),
          ("Forest Trophy", 9, 13, "forest_trophy"), ("Stadium Series", 13, 17, "stadium_series"),
          ("Canyon Masters", 17, 21, "canyon_masters"), ("World Championship", 21, 26, "world_championship")]


def strip(path, y, height, tile, spacing, min_y, max_y):
    """A selection strip of `tile`-sized tiles (room for 40) centred on the screen, the centred
    tile growing from 0.8 to full size within one and a half tiles of the centre."""
    name = path.split("/")[-1]
    w, h = tile
    return node(name, CENTRE, (-w / 2, y), (1920, height), [comp("MoveablePanel", {
        "parent": path + "/Content",
        "layoutGroup": path + "/Content:HorizontalLayoutGroup",
        "centerPoint": path + "/Centre",
        "minY": min_y,
        "maxY": max_y,
        "maxScaleDistance": 1.5 * w,
        "centerSize": 0.15,
        "sideSize": 0.8})],
        children=[node("Content", CENTRE, (0, 0), (40 * (w + spacing), h),
                       [comp("HorizontalLayoutGroup", {"spacing": spacing, "childAlignment": 3})], pivot=(0, 0.5)),
                  node("Centre", CENTRE, (w / 2, 0), (1, 1))])


def track_tile(menu, size):
    """A track's tile: its picture, its name under it and the padlock over a closed track."""
    w, h = size
    path = menu + "/TrackTile"
    picture = (w - 28, h - 80)
    return node("TrackTile", CENTRE, (0, 0), size, [image("UI/Menu/tile", raycast=True, sliced=True), button(),
                                                    comp("TrackTab", {
                                                        "locked": path + "/Locked",
                                                        "trackImage": path + "/Picture:Image",
                                                        "trackName": path + "/Name:Text"})],
                children=[node("Picture", TOP, (0, -14), picture, [image("UI/white", keep_aspect=True)], pivot=(0.5, 1)),
                          node("Name", BOTTOM, (0, 34), (w - 20, 50), [text("", 30)]),
                          node("Locked", TOP, (0, -14), picture, [image("UI/white", (0, 0, 0, 0.45))],
                               children=[node("Lock", CENTRE, (0, 0), (90, 90),
                                              [image("UI/Icons/lock", keep_aspect=True)])], pivot=(0.5, 1))],
                active=False)


def race_controls(menu, y, watch_ad):
    """Race opens the preview; a track that needs an ad shows the watch-ad button in its place."""
    return [icon_button("Race", CENTRE, (640, y), (400, 110), "play", "RACE", [call(menu + "/Preview", "SetActive", True)]),
            icon_button("WatchAd", CENTRE, (0, y), (560, 100), "ad", "WATCH AD TO OPEN", [call(watch_ad, "ShowAd")],
                        dark=True, active=False)]


def ad_gate(menu):
    """The menu's ad events swap the race and watch-ad buttons."""
    return {"onAd": [call(menu + "/WatchAd", "SetActive", True), call(menu + "/Race", "SetActive", False)],
            "onWithoutAd": [call(menu + "/WatchAd", "SetActive", False), call(menu + "/Race", "SetActive", True)]}


def career_panel():
    """The career tab: the championship strip, its tracks on confirmation, race or watch an ad."""
    fields = {
        "raceButton": "Career/Race:Button",
        "trackTabTemplate": "Career/TrackTile",
        "placeTabTemplate": "Career/PlaceTile",
        "placeContainer": "Career/Places/Content",
        "trackContainer": "Career/Tracks/Content",
        "moveablePlacesPanel": "Career/Places:MoveablePanel",
        "moveablePanel": "Career/Tracks:MoveablePanel",
        "placeNameText": "Career/PlaceName:Text",
        "placeIndexes": [{"trackName": n, "minIndex": lo, "maxIndex": hi, "iconPath": "Places/" + icon}
                         for n, lo, hi, icon in PLACES],
        "onFree": [call("Career/Hint", "SetActive", True)]}
    fields.update(ad_gate("Career"))
    return {"objects": [node("Career", FILL, (0, 0), (0, 0), [comp("CareerMenu", fields)], children=[
        strip("Career/Places", 270, 300, (440, 248), 40, 1040.0, 1573.3333333333333),
        node("PlaceName", CENTRE, (-270, 105), (700, 56), [text("", 44, GOLD, align=5)]),
        icon_button("Choose", CENTRE, (300, 105), (400, 90), "down", "SHOW TRACKS",
                    [call("Career:CareerMenu", "SpawnTracks"), call("Career/Hint", "SetActive", False)]),
        node("Hint", CENTRE, (0, 30), (1200, 44), [text("Pick a championship and press SHOW TRACKS", 30, GREY, style=0)]),
        strip("Career/Tracks", -190, 320, (330, 300), 34, 204.44444444444446, 773.3333333333334),
        *race_controls("Career", -400, "Career:CareerMenu"),
        node("PlaceTile", CENTRE, (0, 0), (440, 248), [image("UI/white", raycast=True), button()], active=False),
        track_tile("Career", (330, 300)),
        template_node("Preview", "menus/PreviewTrack", active=False)])]}


def free_ride_panel():
    """The free-ride tab: one strip of tracks that open with the stars."""
    fields = {
        "raceButton": "FreeRide/Race:Button",
        "trackTabTemplate": "FreeRide/TrackTile",
        "trackContainer": "FreeRide/Tracks/Content",
        "moveablePanel": "FreeRide/Tracks:MoveablePanel"}
    fields.update(ad_gate("FreeRide"))
    return {"objects": [node("FreeRide", FILL, (0, 0), (0, 0), [comp("FreeRideMenu", fields)], children=[
        node("Title", CENTRE, (0, 360), (900, 70), [text("FREE RIDE", 56, GOLD)]),
        node("Hint", CENTRE, (0, 300), (1300, 44),
             [text("Tracks open as your stars reach each one's minimum", 30, GREY, style=0)]),
        strip("FreeRide/Tracks", 30, 420, (420, 380), 40, 506.6666666666667, 1253.3333333333333),
        *race_controls("FreeRide", -360, "FreeRide:FreeRideMenu"),
        track_tile("FreeRide", (420, 380)),
        template_node("Preview", "menus/PreviewTrack", active=False)])]}


def preview_panel():
    """The track preview both track menus open before a race: the picture, laps, riders and level."""
    return {"objects": [node("PreviewTrack", FILL, (0, 0), (0, 0), [
        image("UI/white", (0, 0, 0, 0.7), raycast=True),
        comp("PreviewTrack", {"trackImage": "PreviewTrack/Card/Picture:Image", "lapText": "PreviewTrack/Card/Info:Text"})],
        children=[node("Card", CENTRE, (0, 0), (1300, 720), [image("UI/Menu/panel", sliced=True)], children=[
            node("Picture", LEFT, (40, 30), (720, 405), [image("UI/white", keep_aspect=True)], pivot=(0, 0.5)),
            node("Info", RIGHT, (-40, 60), (460, 340), [text("", 48, align=3)], pivot=(1, 0.5)),
            icon_button("Start", CENTRE, (240, -270), (420, 110), "play", "START",
                        [call("PreviewTrack:PreviewTrack", "StartGame")]),
            icon_button("Back", CENTRE, (-240, -270), (420, 110), "left", "BACK",
                        [call("PreviewTrack", "SetActive", False)], dark=True)])])]}


def scale_tween(target, ease, start, end, seconds):
    """One sequencer animation: `target` scales from `start` to `end` (ease numbers as in Easing.h)."""
    return {"animationName": "", "data": [{"theObject": target, "data": [
        {"typeOfAnimation": 3, "typeEase": ease, "fromScale": start, "toScale": end, "time": seconds}]}]}


def trophy_panel():
    """The trophy cabinet: a grid of cups (won ones in colour) and the detail card a click opens."""
    detail, tile = "Trophies/Detail", "Trophies/TrophyTile"
    return {"objects": [node("Trophies", FILL, (0, 0), (0, 0), [comp("TrophyManager", {
        "trophyTemplate": tile,
        "trophyContainer": "Trophies/Cabinet/Grid",
        "trophyName": detail + "/Name:Text",
        "trophyClue": detail + "/Clue:Text",
        "trophyImage": detail + "/Picture:Image",
        "leantweens": [detail + ":LeantweenEditor"]})], children=[
        node("Cabinet", CENTRE, (-380, 0), (1000, 780), [image("UI/Menu/panel", sliced=True)], children=[
            node("Title", CENTRE, (0, 330), (900, 70), [text("TROPHY CABINET", 52, GOLD)]),
            node("Grid", CENTRE, (0, -40), (900, 620), [
                comp("GridLayoutGroup", {"cellSize": (270, 290), "spacing": (45, 40), "childAlignment": 4})])]),
        node("Detail", CENTRE, (560, 0), (640, 780), [
            image("UI/Menu/panel", sliced=True),
            comp("LeantweenEditor", {
                "animNames": ["Open", "Close"],
                "AnimMainDatas": [scale_tween(detail, 2, (0.2, 0.2, 1), (1, 1, 1), 0.25),
                                  scale_tween(detail, 3, (1, 1, 1), (0, 0, 1), 0.18)]})], children=[
            node("Picture", TOP, (0, -50), (340, 340), [image("UI/white", keep_aspect=True)], pivot=(0.5, 1)),
            node("Name", CENTRE, (0, -60), (580, 70), [text("", 52, GOLD)]),
            node("Clue", CENTRE, (0, -190), (560, 160), [text("", 34, align=1, style=0)])], scale=(0, 0, 1)),
        node("TrophyTile", CENTRE, (0, 0), (270, 290), [
            image("UI/Menu/tile", raycast=True, sliced=True),
            button([call(tile + ":TrophyTab", "Click")]),
            comp("TrophyTab", {"trophyImage": tile + "/Picture:Image", "hover": tile + "/Hover"}),
            comp("LeantweenEditor", {
                "Otomatis": True,
                "animasiPlayed": "In",
                "animNames": ["In"],
                "AnimMainDatas": [scale_tween(tile, 2, (0, 0, 1), (1, 1, 1), 0.3)]})], children=[
            node("Hover", FILL, (0, 0), (14, 14), [image("UI/Menu/tile", (0.95, 0.47, 0.09, 1), sliced=True)]),
            node("Picture", CENTRE, (0, 0), (220, 220), [image("UI/white", keep_aspect=True)])], active=False)])]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    out = ap.parse_args().out
    files = [("scenes/ResultMenu", results_scene()), ("resources/menus/Career", career_panel()),
             ("resources/menus/FreeRide", free_ride_panel()), ("resources/menus/PreviewTrack", preview_panel()),
             ("resources/menus/Trophies", trophy_panel())]
    for name, doc in files:
        path = os.path.join(out, name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
