#include "console/vt/TerminalColours.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/Screen.h"

namespace v5 {
namespace {

// The channel levels of the 256-colour palette's cube (entries 16-231, 16 + 36 r + 6 g + b).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr int NearestCubeLevel(uint32_t value) {
  int nearest = 0;
  for (int level = 1; level < 6; ++level) {
    const int distance = static_cast<int>(value) - kCubeLevels[level];
    const int best = static_cast<int>(value) - kCubeLevels[nearest];
    if (distance * distance < best * best) nearest = level;
  }
  return nearest;
}

// The greys come from the cube as well, though its grey ramp (232-255) holds nearer ones
// (#A8A8A8, #585858): so each of the four CGA channel levels has one cube level (0, 95, 175,
// 255) in every colour, and light grey is exactly as bright as the red of red.
constexpr uint8_t NearestCubeEntry(uint32_t rgb) {
  return static_cast<uint8_t>(16 + 36 * NearestCubeLevel(rgb >> 16) +
                              6 * NearestCubeLevel((rgb >> 8) & 0xFF) +
                              NearestCubeLevel(rgb & 0xFF));
}

constexpr CgaColour Colour(uint8_t ansi, uint32_t rgb) {
  return {ansi, rgb, NearestCubeEntry(rgb)};
}

constexpr std::array<CgaColour, 16> kCgaColours = {{
    Colour(0, 0x000000),   // black
    Colour(4, 0x0000AA),   // blue
    Colour(2, 0x00AA00),   // green
    Colour(6, 0x00AAAA),   // cyan
    Colour(1, 0xAA0000),   // red
    Colour(5, 0xAA00AA),   // magenta
    Colour(3, 0xAA5500),   // brown
    Colour(7, 0xAAAAAA),   // light grey
    Colour(8, 0x555555),   // dark grey
    Colour(12, 0x5555FF),  // light blue
    Colour(10, 0x55FF55),  // light green
    Colour(14, 0x55FFFF),  // light cyan
    Colour(9, 0xFF5555),   // light red
    Colour(13, 0xFF55FF),  // light magenta
    Colour(11, 0xFFFF55),  // yellow
    Colour(15, 0xFFFFFF),  // white
}};

// A background counts as light when its luminance passes the middle grey.
bool IsLight(uint8_t cga) {
  const uint32_t rgb = kCgaColours[cga].rgb;
  const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 299 * r + 587 * g + 114 * b >= 1000 * 100;
}

// Without colour a background shows as one of three looks: black as it is, a light one in
// reverse video, a dark one underlined. The screens set a bar apart from its list either on a
// light background among dark ones (spells, equipment, objects) or on black among dark ones
// (reagents): with only black and reverse, the second bar would vanish.
enum class MonochromeLook { kPlain, kUnderlined, kReversed };

MonochromeLook LookOfBackground(uint8_t cga) {
  if (cga == 0) return MonochromeLook::kPlain;
  return IsLight(cga) ? MonochromeLook::kReversed : MonochromeLook::kUnderlined;
}

void AppendRgb(std::string& sgr, std::string_view lead, uint32_t rgb) {
  sgr += lead;
  sgr += std::to_string(rgb >> 16) + ';' + std::to_string((rgb >> 8) & 0xFF) + ';' +
         std::to_string(rgb & 0xFF);
}

// The SGR parameters, each after a semicolon, that select a foreground or background colour
// in the modes that have colours of their own for both (not eight, where bold stands in).
void AppendColour(std::string& sgr, uint8_t cga, bool background, ColourMode mode) {
  const CgaColour& colour = CgaColourOf(cga);
  switch (mode) {
    case ColourMode::kTrueColour:
      AppendRgb(sgr, background ? ";48;2;" : ";38;2;", colour.rgb);
      break;
    case ColourMode::kAnsi256:
      sgr += background ? ";48;5;" : ";38;5;";
      sgr += std::to_string(colour.xterm256);
      break;
    default:
      if (background) {
        sgr += ';' + std::to_string(40 + colour.ansi);
      } else {
        sgr += ';' + std::to_string(colour.ansi < 8 ? 30 + colour.ansi : 90 + colour.ansi - 8);
      }
      break;
  }
}

}  // namespace

ColourMode ChooseColourMode(int terminfoColours, const char* colorTerm, const char* noColor,
                            int answeredColours) {
  if (noColor != nullptr && noColor[0] != '\0') return ColourMode::kMonochrome;
  const std::string_view term = colorTerm ? colorTerm : "";
  if (term == "truecolor" || term == "24bit") return ColourMode::kTrueColour;
  if (answeredColours >= kTwentyFourBitColours) return ColourMode::kTrueColour;
  terminfoColours = std::max(terminfoColours, answeredColours);
  if (terminfoColours >= 256) return ColourMode::kAnsi256;
  if (terminfoColours >= 16) return ColourMode::kAnsi16;
  if (terminfoColours >= 8) return ColourMode::kAnsi8;
  return ColourMode::kMonochrome;
}

const CgaColour& CgaColourOf(uint8_t cga) {
  return kCgaColours[cga & 0x0F];
}

uint8_t ShownAttribute(uint8_t attr, ColourMode mode) {
  if (mode != ColourMode::kMonochrome) return attr;
  // Light grey stands for every light background, blue for every dark one.
  constexpr uint8_t kBackgroundOf[] = {0, 1, 7};
  const uint8_t background = kBackgroundOf[static_cast<int>(LookOfBackground(Background(attr)))];
  const bool bold = Foreground(attr) >= 8;
  return MakeAttribute(bold ? 15 : 7, background, Blinks(attr));
}

GraphicsParameters ParametersOf(uint8_t attr, ColourMode mode) {
  GraphicsParameters parameters;
  parameters.blink = Blinks(attr);
  switch (mode) {
    case ColourMode::kTrueColour:
    case ColourMode::kAnsi256:
    case ColourMode::kAnsi16:
      AppendColour(parameters.foreground, Foreground(attr), false, mode);
      AppendColour(parameters.background, Background(attr), true, mode);
      break;
    case ColourMode::kAnsi8: {
      const uint8_t ansi = CgaColourOf(Foreground(attr)).ansi;
      parameters.bold = ansi >= 8;
      parameters.foreground = ';' + std::to_string(30 + (ansi & 7));
      AppendColour(parameters.background, Background(attr), true, mode);
      break;
    }
    case ColourMode::kMonochrome:
      parameters.bold = Foreground(attr) >= 8;
      parameters.underline = LookOfBackground(Background(attr)) == MonochromeLook::kUnderlined;
      parameters.reverse = LookOfBackground(Background(attr)) == MonochromeLook::kReversed;
      break;
  }
  // Each colour without its leading semicolon.
  if (!parameters.foreground.empty()) parameters.foreground.erase(0, 1);
  if (!parameters.background.empty()) parameters.background.erase(0, 1);
  return parameters;
}

namespace {

void AppendParameter(std::string& sgr, std::string_view parameter) {
  if (parameter.empty()) return;
  if (sgr.size() > 2) sgr += ';';
  sgr += parameter;
}

void AppendSwitch(std::string& sgr, bool on, std::string_view onParameter,
                  std::string_view offParameter, bool send) {
  if (send) AppendParameter(sgr, on ? onParameter : offParameter);
}

// The parameters of `to` that differ from those of `from`, in the order SelectGraphics sends
// them; all of them where `from` is the reset.
std::string Sgr(const GraphicsParameters* from, const GraphicsParameters& to) {
  std::string sgr = "\x1b[";
  if (from == nullptr) AppendParameter(sgr, "0");
  const GraphicsParameters reset;
  const GraphicsParameters& before = from ? *from : reset;
  AppendSwitch(sgr, to.bold, "1", "22", before.bold != to.bold);
  if (before.foreground != to.foreground || !from) AppendParameter(sgr, to.foreground);
  if (before.background != to.background || !from) AppendParameter(sgr, to.background);
  AppendSwitch(sgr, to.underline, "4", "24", before.underline != to.underline);
  AppendSwitch(sgr, to.reverse, "7", "27", before.reverse != to.reverse);
  AppendSwitch(sgr, to.blink, "5", "25", before.blink != to.blink);
  if (sgr.size() == 2) return "";
  return sgr + 'm';
}

}  // namespace

std::string SelectGraphics(uint8_t attr, ColourMode mode) {
  return Sgr(nullptr, ParametersOf(attr, mode));
}

std::string GraphicsDelta(uint8_t from, uint8_t to, ColourMode mode) {
  const GraphicsParameters before = ParametersOf(from, mode);
  const std::string delta = Sgr(&before, ParametersOf(to, mode));
  const std::string complete = SelectGraphics(to, mode);
  return delta.size() <= complete.size() ? delta : complete;
}

std::string ChangeGraphics(uint8_t from, uint8_t to, ColourMode mode) {
  if (mode == ColourMode::kAnsi8 || mode == ColourMode::kMonochrome) {
    return SelectGraphics(to, mode);
  }
  return GraphicsDelta(from, to, mode);
}

}  // namespace v5
