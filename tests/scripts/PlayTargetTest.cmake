# scripts/run builds the target pallow_play: everything playing needs (the program, its location
# and puppet plug-ins, the help pages) and none of the tests, tools or benchmarks.
# cmake -DNINJA=<ninja> -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DPROGRAM_DIR=<bin> -P PlayTargetTest.cmake
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands pallow_play
  OUTPUT_VARIABLE commands RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ninja cannot list the commands of pallow_play")
endif()

# What playing needs: every plug-in and help page in the program folder of a full build.
file(GLOB needed RELATIVE ${PROGRAM_DIR} ${PROGRAM_DIR}/*.dll ${PROGRAM_DIR}/help/*)
list(APPEND needed pallow)
foreach(file ${needed})
  string(FIND "${commands}" "bin/${file}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "pallow_play does not build bin/${file}")
  endif()
endforeach()

foreach(unwanted _tests Bench pallow-sim pallow-scene pallow-peer libgtest)
  string(FIND "${commands}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "pallow_play builds ${unwanted}, which playing does not need")
  endif()
endforeach()

file(READ ${SOURCE_DIR}/scripts/run run)
string(FIND "${run}" "--target pallow_play" at)
if(at EQUAL -1)
  message(FATAL_ERROR "scripts/run does not build the target pallow_play")
endif()
