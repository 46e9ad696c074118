#!/usr/bin/env python3
"""Writes the race HUD's resource templates into assets/resources/ui/ (standard library only).

    python3 tools/gen_hud.py            # writes assets/resources/ui/
    python3 tools/gen_hud.py --out DIR  # somewhere else

Templates: RaceHUD (place, laps, times, standings, minimap, the four control schemes, respawn,
pause, countdown, final-lap banner, finish panel and the opening fly-over), RacePause (the in-race
settings panel), SettingsBody (the settings screen the menu's settings tab shows too: graphics,
controls, frame rate, screen type, ads and the four volumes),
StandingSlot and StandingRow (the standings list), MapSign (a rider's map marker), and the menu's
settings tab (resources/menus/Settings).
The HUD is laid out on the 1920 x 1080 reference canvas. The settings' screen type WIDE moves
the read-outs and controls at the screen's left and right edges inward (`ScreenType`), where
they stay in sight on a wide screen.
"""
import argparse
import json
import os

WHITE = [1, 1, 1, 1]
DARK = [0.08, 0.1, 0.13, 0.82]
ACCENT = [1, 0.78, 0.1, 1]
RED = [1, 0.2, 0.15, 1]
MENU_BUTTON = "UI/Menu/button_dark"  # the menus' dark button with its orange rim (nine-sliced)
MENU_BUTTON_ON = "UI/Menu/button_orange"

# Anchor presets: (anchorMin, anchorMax, pivot)
TOP_LEFT = ([0, 1], [0, 1], [0, 1])
TOP = ([0.5, 1], [0.5, 1], [0.5, 1])
TOP_RIGHT = ([1, 1], [1, 1], [1, 1])
CENTRE = ([0.5, 0.5], [0.5, 0.5], [0.5, 0.5])
BOTTOM_LEFT = ([0, 0], [0, 0], [0, 0])
BOTTOM = ([0.5, 0], [0.5, 0], [0.5, 0])
BOTTOM_RIGHT = ([1, 0], [1, 0], [1, 0])
STRETCH = ([0, 0], [1, 1], [0.5, 0.5])


def rect(preset, pos=(0, 0), size=(100, 100)):
    amin, amax, pivot = preset
    return {"type": "RectTransform",
            "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot,
                       "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def node(name, preset=STRETCH, pos=(0, 0), size=(0, 0), comps=(), children=(), active=True, scale=None):
    n = {"name": name, "components": [rect(preset, pos, size)] + list(comps)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    if scale is not None:
        n["scale"] = scale
    return n


WIDE_INSET = 200  # canvas units each edge element moves inward under the screen type WIDE


def edge_layouts(n):
    """Gives every element at the left or right edge under `n` (itself included) its place for each
    screen type: STANDARD where it was laid out, WIDE moved inward."""
    rt = n["components"][0]["fields"]
    side = {(0, 0): 1, (1, 1): -1}.get((rt["anchorMin"][0], rt["anchorMax"][0]))
    if side:
        x, y = rt["anchoredPosition"]
        n["components"].append({"type": "ScreenType", "fields": {
            "positions": [[x, y], [x + side * WIDE_INSET, y]]}})
    else:
        for child in n.get("children", []):
            edge_layouts(child)
    return n


def image(sprite="UI/panel_dark", color=WHITE, sliced=True, raycast=True, **extra):
    f = {"sprite": sprite, "color": color, "type": 1 if sliced else 0, "raycastTarget": raycast}
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size=28, color=WHITE, align=4, style=0):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                       "fontStyle": style, "richText": True, "raycastTarget": False}}


def label(name, value, preset=STRETCH, pos=(0, 0), box=(0, 0), **kw):
    return node(name, preset, pos, box, [text(value, **kw)])


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, preset, pos, size, caption, calls, caption_size=30, sprite="UI/button", color=DARK):
    return node(name, preset, pos, size,
                [image(sprite, color), {"type": "Button", "fields": {"onClick": calls}}],
                [label("Label", caption, size=caption_size)])


def sound(clip, volume=1, key="VolumeUI"):
    return [{"type": "AudioSource", "fields": {"clip": clip, "playOnAwake": False, "loop": False,
                                               "volume": volume, "spatialBlend": 0}},
            {"type": "AudioVolumeSetup", "fields": {"key": key}}]


def pop(path, time=0.35, start=1.8):
    """A sequencer animation "Pop": the object shrinks from `start` to full size."""
    return {"type": "LeantweenEditor", "fields": {
        "Otomatis": True, "animasiPlayed": "Pop", "animNames": ["Pop"],
        "AnimMainDatas": [{"animationName": "Pop", "data": [{"theObject": path, "data": [
            {"typeOfAnimation": 3, "typeEase": 27, "fromScale": [start] * 3, "toScale": [1, 1, 1],
             "time": time},
            {"typeOfAnimation": 7, "typeEase": 1, "fromA": 0, "toA": 1, "time": time * 0.6}]}]}]}}


# ---------------------------------------------------------------------------------------------
# the HUD


def top_panels():
    return [
        node("Position", TOP_LEFT, (30, -30), (270, 110), [image()], [
            label("Caption", "POS", TOP_LEFT, (18, -8), (120, 34), size=22, color=ACCENT, align=0),
            label("Value", "", BOTTOM_LEFT, (18, 8), (240, 70), size=30, align=6, style=2)]),
        node("Laps", TOP_LEFT, (30, -150), (420, 70), [image()], [
            label("Value", "", STRETCH, (0, 0), (-24, 0), size=24, align=3)]),
        node("Times", TOP, (0, -30), (440, 110), [image()], [
            label("Current", "LAP <i>--:--:---", TOP, (0, -6), (420, 56), size=34),
            label("Best", "BEST <i>--:--:--", BOTTOM, (0, 6), (420, 40), size=24, color=ACCENT)]),
    ]


def standings():
    slots = {"type": "VerticalLayoutGroup", "fields": {"spacing": 6, "childControlWidth": True,
                                                      "childControlHeight": False,
                                                      "childForceExpandWidth": True,
                                                      "childForceExpandHeight": False}}
    return node("Standings", TOP_LEFT, (30, -240), (300, 420), [], [
        node("Slots", STRETCH, (0, 0), (0, 0), [slots]),
        node("Rows", STRETCH, (0, 0), (0, 0)),
    ])


def minimap():
    return node("Minimap", TOP_RIGHT, (-30, -30), (360, 360), [image("UI/panel_dark", [0, 0, 0, 0.55])], [
        node("Picture", STRETCH, (0, 0), (-16, -16),
             [{"type": "RawImage", "fields": {"color": [1, 1, 1, 0.78], "raycastTarget": False}}]),
        node("Frame", STRETCH, (0, 0), (0, 0), [image("UI/frame", ACCENT, raycast=False)]),
    ])


def hold_button(name, preset, pos, size, caption, kind, axis, multiplier, extra=None):
    fields = {"AxisName": axis, "AxisMultiplier": multiplier}
    fields.update(extra or {})
    return node(name, preset, pos, size, [image("UI/circle", [1, 1, 1, 0.35], sliced=False),
                                          {"type": kind, "fields": fields}],
                [label("Label", caption, size=34)])


def schemes():
    root = "RaceHUD/Controls"
    boost_path = root + "/Scheme0/Boost"
    scheme0 = node("Scheme0", children=[
        node("Boost", BOTTOM_RIGHT, (-60, 60), (240, 240),
             [image("UI/circle", [1, 1, 1, 0.35], sliced=False),
              {"type": "DpadAxisLerp", "fields": {"AxisName": "", "holdAxis": "BoostButton"}},
              {"type": "Boost", "fields": {"dpad": boost_path, "fuelImage": boost_path + "/Fuel"}}],
             [node("Fuel", STRETCH, (0, 0), (-24, -24),
                   [image("UI/ring", ACCENT, sliced=False, raycast=False, fillMethod=4, fillAmount=1)]),
              label("Label", "BOOST", size=36)]),
    ], active=False)
    scheme1 = node("Scheme1", children=[
        hold_button("Throttle", BOTTOM_RIGHT, (-60, 60), (220, 220), "GAS", "DpadAxisLerp", "Torque", 1),
        hold_button("Brake", BOTTOM_LEFT, (60, 60), (200, 200), "BRAKE", "DpadAxisLerp", "Brake", 1),
    ], active=False)
    scheme2 = node("Scheme2", children=[
        hold_button("Left", BOTTOM_LEFT, (50, 60), (190, 190), "<", "DpadAxis", "Horizontal", -1),
        hold_button("Right", BOTTOM_LEFT, (270, 60), (190, 190), ">", "DpadAxis", "Horizontal", 1),
        hold_button("LeanForward", BOTTOM_RIGHT, (-280, 280), (150, 150), "^", "DpadAxis", "Vertical", 1),
        hold_button("LeanBack", BOTTOM_RIGHT, (-460, 280), (150, 150), "v", "DpadAxis", "Vertical", -1),
        hold_button("Throttle", BOTTOM_RIGHT, (-50, 60), (210, 210), "GAS", "DpadAxisLerp", "Torque", 1),
        hold_button("Brake", BOTTOM_RIGHT, (-280, 60), (190, 190), "BRAKE", "DpadAxisLerp", "Brake", 1),
    ], active=False)
    stick = root + "/Scheme3/Stick"
    scheme3 = node("Scheme3", children=[
        node("Stick", BOTTOM_LEFT, (60, 60), (300, 300),
             [image("UI/circle", [1, 1, 1, 0.25], sliced=False),
              {"type": "OnScreenJoystick", "fields": {"movementRange": 110, "knob": stick + "/Knob"}}],
             [node("Knob", CENTRE, (0, 0), (130, 130),
                   [image("UI/circle", [1, 1, 1, 0.6], sliced=False, raycast=False)])]),
        hold_button("Throttle", BOTTOM_RIGHT, (-50, 60), (210, 210), "GAS", "DpadAxisLerp", "Torque", 1),
        hold_button("Brake", BOTTOM_RIGHT, (-280, 60), (190, 190), "BRAKE", "DpadAxisLerp", "Brake", 1),
    ], active=False)
    controllers = [root + "/Scheme%d" % i for i in range(4)]
    return node("Controls", comps=[{"type": "ControllerManager", "fields": {"controllers": controllers}}],
                children=[scheme0, scheme1, scheme2, scheme3])


def respawn():
    path = "RaceHUD/Respawn"
    appear = {"type": "LeantweenEditor", "enabled": False, "fields": {
        "Otomatis": True, "animasiPlayed": "Show", "animNames": ["Show"],
        "AnimMainDatas": [{"animationName": "Show", "data": [{"theObject": path, "data": [
            {"typeOfAnimation": 3, "typeEase": 27, "fromScale": [0, 0, 0], "toScale": [1, 1, 1],
             "time": 0.3}]}]}]}}
    n = button("Respawn", BOTTOM, (0, 250), (300, 90), "BACK TO TRACK",
               [call("RaceHUD:MotocrossUIRaceManager", "Respawn")], caption_size=26, color=[0.75, 0.15, 0.1, 0.9])
    n["components"].append(appear)
    n["scale"] = [0, 0, 0]
    return n


def pause_button():
    hud = "RaceHUD:MotocrossUIRaceManager"
    return button("PauseButton", TOP_RIGHT, (-30, -410), (110, 90), "II",
                  [call(hud, "Pause"), call(hud, "SetTimeScale", 0.0), call(hud, "Setting")], caption_size=40)


def countdown():
    base = "RaceHUD/Countdown/"
    steps = [("Ready", "GET READY", 3, "sounds/beep.wav", 70), ("Three", "3", 1, "sounds/beep.wav", 200),
             ("Two", "2", 1, "sounds/beep.wav", 200), ("One", "1", 1, "sounds/beep.wav", 200),
             ("Go", "GO!", 1, "sounds/horn_start.wav", 200)]
    children = []
    for i, (name, caption, seconds, clip, size) in enumerate(steps):
        path = base + name
        after = [call(path, "SetActive", False)]
        if i + 1 < len(steps):
            after.append(call(base + steps[i + 1][0], "SetActive", True))
        on_enable = [call(path + ":EnableTrigger", "SetEvent", float(seconds))]
        if name != "Ready":
            on_enable.insert(0, call(path + ":AudioSource", "Play"))
        comps = [text(caption, size=size, color=ACCENT if name == "Go" else WHITE, style=1),
                 {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}}] + sound(clip)
        comps += [pop(path),
                  {"type": "EnableTrigger", "fields": {"onEnable": on_enable, "onDelayedEvent": after}}]
        children.append(node(name, CENTRE, (0, 120), (900, 260), comps, active=False))
    return node("Countdown", CENTRE, (0, 0), (900, 500), children=children, active=False)


def final_lap():
    path = "RaceHUD/FinalLap"
    comps = [image("UI/panel_dark", DARK), {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}}]
    comps += sound("sounds/beep_go.wav")
    comps += [pop(path, 0.4, 0.4),
              {"type": "EnableTrigger", "fields": {
                  "onEnable": [call(path + ":AudioSource", "Play"), call(path + ":EnableTrigger", "SetEvent", 3.0)],
                  "onDelayedEvent": [call(path, "SetActive", False)]}}]
    return node("FinalLap", CENTRE, (0, 250), (640, 130), comps,
                [label("Label", "FINAL LAP", size=64, color=ACCENT, style=1)], active=False)


def finish_panel():
    path = "RaceHUD/Finish"
    hud = "RaceHUD:MotocrossUIRaceManager"
    comps = [image("UI/panel_dark", DARK), {"type": "CanvasGroup", "fields": {}}]
    comps += sound("sounds/horn_finish.wav")
    comps += [pop(path, 0.45, 0.3),
              {"type": "EnableTrigger", "fields": {
                  "onEnable": [call(path + ":AudioSource", "Play"), call(path + ":EnableTrigger", "SetEvent", 4.0)],
                  "onDelayedEvent": [call(hud, "SetFinishData"), call(hud, "GoToResults")]}}]
    return node("Finish", CENTRE, (0, 60), (700, 360), comps, [
        label("Title", "FINISH", TOP, (0, -20), (660, 110), size=80, color=ACCENT, style=1),
        label("Place", "", CENTRE, (0, -30), (660, 150), size=110, style=1),
        label("Hint", "results follow", BOTTOM, (0, 16), (660, 40), size=22),
    ], active=False)


def opening():
    path = "RaceHUD/Opening"
    return node("Opening", comps=[
        {"type": "TrackOpening", "fields": {"onEnd": [call("RaceHUD:MotocrossUIRaceManager", "Ready")]}},
        {"type": "SkipOpening"}], children=[
        label("Hint", "press any key to skip", BOTTOM, (0, 40), (900, 50), size=26),
        node("Skip", BOTTOM_RIGHT, (-30, 30), (200, 70),
             [image("UI/button", DARK), {"type": "Button", "fields": {
                 "onClick": [call(path + ":SkipOpening", "Skip")]}}],
             [label("Label", "SKIP", size=28)])])


def crowd():
    """The crowd along the track, heard all race long at the audience volume."""
    return node("Crowd", comps=[{"type": "AudioSource", "fields": {
        "clip": "sounds/crowd.wav", "loop": True, "playOnAwake": True, "volume": 1, "spatialBlend": 0}},
        {"type": "AudioVolumeSetup", "fields": {"key": "VolumeAudience"}}])


def popups(root):
    """The confirmations (the pause panel's reset) open in here, above everything else; every
    button of the HUD, the pause panel and the popups clicks."""
    return node("Popups", comps=[{"type": "PopupManager", "fields": {
        "popupTemplate": "template:ui/Popup", "container": root + "/Popups"}}],
        children=[{"template": "ui/ClickSound", "name": "ClickSound"}])


def race_hud():
    hud_fields = {
        "playerCurrentPositionText": "RaceHUD/Top/Position/Value",
        "lapText": "RaceHUD/Top/Laps/Value",
        "currentTimeText": "RaceHUD/Top/Times/Current",
        "bestTimeText": "RaceHUD/Top/Times/Best",
        "resultText": "RaceHUD/Finish/Place",
        "setting": "template:ui/RacePause",
        "top3": "template:ui/StandingSlot",
        "top3Tab": "template:ui/StandingRow",
        "respawnButton": "RaceHUD/Respawn",
        "top3Container": "RaceHUD/Standings/Slots",
        "top3TabContainer": "RaceHUD/Standings/Rows",
        "pauseButton": "RaceHUD/PauseButton",
        "minimap": "RaceHUD/Minimap/Picture",
        "raceControls": ["RaceHUD/" + name for name in
                         ("Top", "Standings", "Minimap", "Controls", "Respawn", "PauseButton")],
        "onReady": [call("RaceHUD/Countdown", "SetActive", True),
                    call("RaceHUD/Countdown/Ready", "SetActive", True)],
        "onSkipOpening": [call("RaceHUD/Opening:TrackOpening", "Finish")],
        "onFinalLap": [call("RaceHUD/FinalLap", "SetActive", True)],
        "onFinish": [call("RaceHUD:MotocrossUIRaceManager", "SetResultPosition"),
                     call("RaceHUD/Finish", "SetActive", True),
                     call("RaceHUD/Controls", "SetActive", False),
                     call("RaceHUD/PauseButton", "SetActive", False)],
        "onResume": [call("RaceHUD:MotocrossUIRaceManager", "SetTimeScale", 1.0)],
    }
    root = node("RaceHUD", comps=[
        {"type": "Canvas", "fields": {"sortingOrder": 10}},
        {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 0.5}},
        {"type": "MotocrossUIRaceManager", "fields": hud_fields},
        {"type": "ScreenTypeOverride"},
    ], children=[
        edge_layouts(node("Top", children=top_panels())),
        edge_layouts(standings()),
        edge_layouts(minimap()),
        edge_layouts(schemes()),
        respawn(),
        edge_layouts(pause_button()),
        countdown(),
        final_lap(),
        finish_panel(),
        opening(),
        crowd(),
        popups("RaceHUD"),
    ])
    del root["components"][0]  # the canvas root fills the screen by itself
    root["components"].insert(0, {"type": "RectTransform"})
    return {"objects": [root]}


# ---------------------------------------------------------------------------------------------
# settings


def toggle(name, pos, size, caption, group_path):
    path = group_path + "/" + name
    return node(name, TOP_LEFT, pos, size,
                [image("UI/white", [0, 0, 0, 0.01]),
                 {"type": "Toggle", "fields": {"graphic": path + "/Frame/Icon"}}],
                [node("Frame", STRETCH, (0, 0), (0, 0), [image(MENU_BUTTON, WHITE)], [
                    node("Icon", ([0, 0.5], [0, 0.5], [0, 0.5]), (14, 0), (26, 26),
                         [image("UI/circle", WHITE, sliced=False, raycast=False)]),
                    label("Label", caption, STRETCH, (20, 0), (-44, 0), size=20, color=WHITE)])])


def option_row(title, name, captions, y, body):
    group = body + "/" + name
    width = 150
    toggles = [toggle("Option%d" % i, (i * (width + 10), 0), (width, 54), c, group)
               for i, c in enumerate(captions)]
    return (node(name, TOP_LEFT, (300, y), (len(captions) * (width + 10), 54), children=toggles),
            label(name + "Title", title, TOP_LEFT, (40, y), (250, 54), size=26, color=ACCENT, align=3),
            [group + "/Option%d" % i for i in range(len(captions))])


def slider(name, y, body, title):
    path = body + "/" + name
    return [label(name + "Title", title, TOP_LEFT, (40, y), (250, 44), size=24, align=3),
            node(name, TOP_LEFT, (300, y - 8), (620, 30),
                 [image("UI/panel_dark", [0, 0, 0, 0.6]),
                  {"type": "Slider", "fields": {"fillRect": path + "/Fill", "handleRect": path + "/Handle",
                                                "minValue": 0, "maxValue": 1, "value": 1}}],
                 [node("Fill", ([0, 0], [1, 1], [0, 0.5]), (0, 0), (0, 0),
                       [image("UI/panel", ACCENT, raycast=False)]),
                  # The slider stretches its handle over the bar's height: 14 more makes it round.
                  node("Handle", ([1, 0], [1, 1], [0.5, 0.5]), (0, 0), (44, 14),
                       [image("UI/circle", WHITE, sliced=False, raycast=False)])])]


def settings_body(name, root_path):
    body = root_path + "/" + name if root_path else name
    rows = [("GRAPHICS", "Quality", ["LOWEST", "LOW", "MEDIUM", "HIGH", "HIGHER", "BEST"]),
            ("CONTROLS", "Controller", ["AUTO BOOST", "AUTO STEER", "BUTTONS", "STICK"]),
            ("FRAME RATE", "Fps", ["30", "45", "60", "90"]),
            ("SCREEN", "ScreenType", ["STANDARD", "WIDE"]),
            ("ADS", "Ads", ["OFF", "ON"])]
    children, groups = [], {}
    y = -30
    for title, key, captions in rows:
        group, caption, paths = option_row(title, key, captions, y, body)
        children += [caption, group]
        groups[key] = paths
        y -= 68
    y -= 10
    for key, title in [("Engine", "ENGINE"), ("UI", "INTERFACE"), ("Audience", "CROWD"), ("Effect", "EFFECTS")]:
        children += slider(key + "Volume", y, body, title)
        y -= 60
    fields = {"uiVolume": body + "/UIVolume", "engineVolume": body + "/EngineVolume",
              "audienceVolume": body + "/AudienceVolume", "effectVolume": body + "/EffectVolume",
              "selectedColor": RED, "qualityToggles": groups["Quality"], "controllerToggles": groups["Controller"],
              "FpsToggles": groups["Fps"], "screenTypes": groups["ScreenType"], "adToggles": groups["Ads"],
              "directUpdate": False}
    return node(name, CENTRE, (0, 20), (1500, 640), [{"type": "SettingGameplay", "fields": fields}], children)


def race_pause():
    # The settings screen closes its parent (SettingGameplay::ClosePanel): it and the buttons sit
    # right under the root, which holds the backdrop, so a close takes the backdrop with it.
    settings = "RacePause/Settings"
    frame_w, frame_h = 1600, 900
    buttons = [("Resume", "RESUME", "Resume"), ("Restart", "RESTART", "Restart"), ("Home", "HOME", "Home"),
               ("Reset", "RESET", "ResetSetting")]
    # Along the frame's bottom edge: placed from the screen's centre, as the frame is.
    frame_bottom = ([0.5, 0.5], [0.5, 0.5], [0.5, 0])
    row = [button(n, frame_bottom, (-450 + i * 300, 30 - frame_h // 2), (260, 80), caption,
                  [call(settings + ":SettingGameplay", method)], caption_size=28, sprite=MENU_BUTTON, color=WHITE)
           for i, (n, caption, method) in enumerate(buttons)]
    frame = node("Frame", CENTRE, (0, 0), (frame_w, frame_h), [image("UI/panel_dark", DARK)], [
        label("Title", "PAUSED", TOP, (0, -20), (800, 80), size=56, color=ACCENT, style=1)])
    # Dark enough that the HUD under the panel does not read through its edges.
    root = node("RacePause", comps=[image("UI/white", [0, 0, 0, 0.85])],
                children=[frame, {"template": "ui/SettingsBody", "name": "Settings"}] + row)
    return {"objects": [root]}


def settings_panel():
    return {"objects": [settings_body("SettingsBody", "")]}


CONTROLS_HELP = ("<b>KEYBOARD</b>\n"
                 "Throttle  W / Up      Brake  S / Down\n"
                 "Steer  A, D / Left, Right      Lean in the air  W, S / Up, Down\n"
                 "Boost  Shift      Pause  Escape\n\n"
                 "<b>GAME CONTROLLER</b>\n"
                 "Throttle  right trigger or A      Brake  left trigger or B\n"
                 "Steer and lean  left stick or d-pad      Boost  X or right shoulder\n"
                 "Pause  Start\n\n"
                 "Under AUTO BOOST the bike steers and rides itself: boost only.\n"
                 "Under AUTO STEER it steers itself: throttle and brake are yours.")


def menu_settings():
    """The menu's settings tab: a tab strip over the settings screen, the controls and about pages."""
    root = "Settings"
    pages = ["Game", "Controls", "About"]
    captions = ["SETTINGS", "CONTROLS", "ABOUT"]
    manager = root + ":SettingGameplayManager"
    tabs = [node("Tab%d" % i, TOP, (-380 + i * 380, -10), (340, 80),
                 [image(MENU_BUTTON, WHITE), {"type": "Button", "fields": {"onClick": [call(manager, "OnClick", i)]}}],
                 [label("Label", c, size=30)])
            for i, c in enumerate(captions)]
    actions = [[call(root + "/Pages/" + p, "SetActive", p == shown) for p in pages] for shown in pages]
    page_nodes = [
        node("Game", children=[{"template": "ui/SettingsBody", "name": "Body"},
                               button("Apply", BOTTOM, (-170, 10), (300, 80), "APPLY",
                                      [call(manager, "SetQuality")], caption_size=30, sprite=MENU_BUTTON,
                                      color=WHITE),
                               button("Reset", BOTTOM, (170, 10), (300, 80), "RESET",
                                      [call(root + "/Pages/Game/Body:SettingGameplay", "ResetSetting")],
                                      caption_size=30, sprite=MENU_BUTTON, color=WHITE)]),
        node("Controls", comps=[image("UI/panel_dark", DARK)],
             children=[label("Text", CONTROLS_HELP, STRETCH, (0, 0), (-80, -60), size=28, align=4)],
             active=False),
        node("About", comps=[image("UI/panel_dark", DARK)],
             children=[label("Text", "<b>MOTOCROSS</b>\n\nRide, race and win the championships.\n"
                             "Graphics, sound and controls are set here; every choice is kept at once.",
                             STRETCH, (0, 0), (-80, -60), size=30, align=4)], active=False),
    ]
    fields = {"defaultButton": MENU_BUTTON, "selectedButton": MENU_BUTTON_ON, "selectedColorText": WHITE,
              "texts": [root + "/Tabs/Tab%d/Label" % i for i in range(3)],
              "buttonImages": [root + "/Tabs/Tab%d" % i for i in range(3)],
              "buttonActions": actions}
    return {"objects": [node(root, comps=[{"type": "SettingGameplayManager", "fields": fields}], children=[
        node("Tabs", TOP, (0, 0), (1200, 100), children=tabs),
        node("Pages", STRETCH, (0, -60), (-120, -140), children=page_nodes),
    ])]}


# ---------------------------------------------------------------------------------------------
# small templates


def standing_slot():
    return {"objects": [node("StandingSlot", TOP_LEFT, (0, 0), (300, 44))]}


def standing_row():
    return {"objects": [node("StandingRow", TOP_LEFT, (0, 0), (300, 44), [
        image("UI/row", WHITE),
        {"type": "Top3Tab", "fields": {"backgrounds": ["UI/row_player", "UI/row"], "text": "StandingRow/Label"}},
    ], [label("Label", "", STRETCH, (10, 0), (-24, 0), size=22, color=[0.15, 0.15, 0.18, 1], align=3)])]}


def map_sign():
    return {"objects": [{"name": "MapSign", "layer": "Map", "components": [{"type": "MotocrossSign"}],
                         "children": [{"name": "Marker", "layer": "Map", "components": [
                             {"type": "MeshFilter", "fields": {"meshName": "Plane"}},
                             {"type": "MeshRenderer", "fields": {"materials": ["MapSign"],
                                                                 "castShadows": False,
                                                                 "receiveShadows": False}}],
                             "rotation": [0, 45, 0]}]}]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "resources", "ui"))
    out = ap.parse_args().out
    os.makedirs(os.path.join(out, "..", "menus"), exist_ok=True)
    for name, doc in [("RaceHUD", race_hud()), ("RacePause", race_pause()), ("SettingsBody", settings_panel()),
                      ("StandingSlot", standing_slot()), ("StandingRow", standing_row()),
                      ("MapSign", map_sign()), ("../menus/Settings", menu_settings())]:
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")


if __name__ == "__main__":
    main()
