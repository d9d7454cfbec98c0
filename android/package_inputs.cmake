# What the Android app packages besides its own files, made from the generated asset pack by the desktop
# build (cmake -P), for app/build.gradle and the packaging check (tests/android/):
#
#   cmake -DASSETS=build/assets -DOUT=build/android -P android/package_inputs.cmake
#
# OUT/assets/asset-list.txt: the pack's files, one name a line, after a first line "# sortmatch assets <digest>"
# whose SHA-256 covers every name and file, so that the app copies them out again whenever one changes
# (platform/android.cpp). OUT/res: one folder a density, mipmap-mdpi to mipmap-xxxhdpi, with ic_launcher.png, the
# window's icon (the panda on a sky-blue rounded square) at 48 dp, and ic_launcher_foreground.png, the panda
# alone, 56 dp tall in the middle of the 108 dp square that an adaptive icon's foreground is (inside the 66 dp
# that every launcher's shape shows), for res/mipmap-anydpi-v26/ic_launcher.xml.
cmake_minimum_required(VERSION 3.22)

file(GLOB files RELATIVE ${ASSETS} ${ASSETS}/*)
list(SORT files)
set(names "")
set(digests "")
foreach(name ${files})
  if(NOT IS_DIRECTORY ${ASSETS}/${name})
    file(SHA256 ${ASSETS}/${name} digest)
    string(APPEND names "${name}\n")
    string(APPEND digests "${name} ${digest}\n")
  endif()
endforeach()
string(SHA256 digest "${digests}")
file(WRITE ${OUT}/assets/asset-list.txt "# sortmatch assets ${digest}\n${names}")

find_program(FFMPEG ffmpeg REQUIRED)
# Each density's pixels per dp, in tenths (CMake's math is whole numbers).
set(densities mdpi=10 hdpi=15 xhdpi=20 xxhdpi=30 xxxhdpi=40)
foreach(density ${densities})
  string(REPLACE "=" ";" pair ${density})
  list(GET pair 0 name)
  list(GET pair 1 tenths)
  math(EXPR icon "48 * ${tenths} / 10")
  math(EXPR square "108 * ${tenths} / 10")
  math(EXPR panda "56 * ${tenths} / 10")
  set(dir ${OUT}/res/mipmap-${name})
  file(MAKE_DIRECTORY ${dir})
  foreach(step
      "${ASSETS}/icon.png;scale=${icon}:${icon}:flags=lanczos;${dir}/ic_launcher.png"
      "${ASSETS}/panda.png;scale=-2:${panda}:flags=lanczos,pad=${square}:${square}:(ow-iw)/2:(oh-ih)/2:color=0x00000000;${dir}/ic_launcher_foreground.png")
    list(GET step 0 from)
    list(GET step 1 filter)
    list(GET step 2 to)
    execute_process(COMMAND ${FFMPEG} -loglevel error -y -i ${from} -vf ${filter} -pix_fmt rgba ${to}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "ffmpeg could not make ${to} from ${from}")
    endif()
  endforeach()
endforeach()
