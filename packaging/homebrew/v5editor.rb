# Homebrew formula: builds v5editor, v5save and v5title on the Mac itself from a release
# archive, with the system's own compiler (Apple clang) and Homebrew's ncurses. It has not been
# tried: the project is built on Linux, where no Mac can run it.
#
# Release steps: point `url` at the release's source archive and `resource "stb"` at the two
# stb image headers the release was tested with (stb_image.h and stb_image_write.h, as
# Debian's libstb-dev has them, packed beside the archive), and put the SHA-256 of each
# (`shasum -a 256 FILE`) in its `sha256`; until then the formula cannot be installed.
class V5editor < Formula
  desc "Full-screen, keyboard-driven editor for Vornak V saved games, with v5save and v5title"
  homepage "https://v5editor.invalid/"
  url "https://v5editor.invalid/releases/v5editor-1.0.0.tar.gz"
  sha256 "0000000000000000000000000000000000000000000000000000000000000000"
  license "MIT"

  depends_on "cmake" => :build
  depends_on "libvterm" => :build # the benchmarks, which the build configures but does not install
  depends_on "pkgconf" => :build
  # The wide-character terminfo layer with a pkg-config file; macOS's own libncurses has none.
  depends_on "ncurses"

  # v5title's PNG reading and writing, compiled in: public-domain headers that Homebrew has no
  # formula for.
  resource "stb" do
    url "https://v5editor.invalid/releases/stb-headers-1.0.0.tar.gz"
    sha256 "0000000000000000000000000000000000000000000000000000000000000000"
  end

  def install
    (buildpath/"stb").install resource("stb")
    ENV.prepend_path "PKG_CONFIG_PATH", Formula["ncurses"].opt_lib/"pkgconfig"
    system "cmake", "-S", ".", "-B", "build", "-DV5_TESTS=OFF",
           "-DSTB_INCLUDE_DIR=#{buildpath}/stb", *std_cmake_args
    system "cmake", "--build", "build", "--target", "v5editor", "v5save", "v5title",
           "title-picture"
    system "cmake", "--install", "build"
  end

  def caveats
    <<~EOS
      The title picture is #{opt_pkgshare}/v5editor.dat: copy it next to your saved.gam
      to see it when the editor starts.
    EOS
  end

  test do
    assert_match version.to_s, shell_output("#{bin}/v5editor --version")
    assert_match version.to_s, shell_output("#{bin}/v5save --version")
    assert_match version.to_s, shell_output("#{bin}/v5title --version")
  end
end
