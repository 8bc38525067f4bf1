# Sources compile in batches: each batch is one generated source that includes several files, so
# the headers they share (GoogleTest, the layers) are read and their inline code made once a
# batch instead of once a file, which is most of a file's compile time. The tests and the tools
# a player does not build are batched in every build; the layers in every build but the debug
# one, which compiles the game's sources one by one, so a change recompiles one file.
#
# Files keep file-local helpers in anonymous namespaces, and two files of one batch must not
# declare the same name there. A file's names are read from its lines that start in the first
# column (declarations at namespace scope, as this tree writes them): names before "(", "=", "[",
# "{" or ";", class, struct, enum and alias names, macros and test names. Two files sharing one
# never go into one batch, nor a file that declares a name and one that brings in another
# declaration of it by a using-declaration. A file with a using-directive at namespace scope goes last in its batch,
# where the directive reaches no other file; a file's macros are undefined after it, and its own
# compile definitions are defined around it. A file with other compile properties of its own, or
# with a path among its definitions (kept off the batch's text), compiles alone, as does one named
# in EV_UNITY_ALONE.
#
# The batches depend on what the files declare, so the build configures again when a batched
# file changes. The generated sources include the files by paths relative to themselves: the compiler
# cache then sees the same text in every clone.

set(EV_UNITY_BATCH_SIZE 12 CACHE STRING "Sources compiled together in one batch (1: each alone)")
set(EV_UNITY_ALONE "" CACHE STRING "Sources compiled on their own, never batched")

# Words that head a first-column line without declaring a name of the file.
set(ev_unity_keywords alignas alignof auto bool char class const constexpr decltype double enum
  extern float friend inline int long namespace noexcept operator override private protected
  public return short signed sizeof static static_assert std struct template this typename union
  unsigned using virtual void volatile TEST TEST_F TEST_P TYPED_TEST TYPED_TEST_SUITE
  INSTANTIATE_TEST_SUITE_P MATCHER MATCHER_P MATCHER_P2 MATCHER_P3 testing)

# Sets <out_names> to the names file <src> declares at namespace scope, <out_imports> to those it
# brings in by using-declarations, <out_using> to TRUE when it has a namespace-scope
# using-directive, and <out_macros> to the macros it defines.
function(ev_unity_declared src out_names out_imports out_using out_macros)
  file(STRINGS ${src} lines REGEX "^([A-Za-z_#]|\\[\\[)")
  set(names "")
  set(macros "")
  set(imports "")
  set(using FALSE)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\\[\\[[^]]*\\]\\][ \t]*" "" line "${line}")
    if(line MATCHES "^#define[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND macros ${CMAKE_MATCH_1})
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^#")
    elseif(line MATCHES "^using namespace")
      set(using TRUE)
    elseif(line MATCHES "^(TYPED_)?TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
      list(APPEND names "${CMAKE_MATCH_3}_${CMAKE_MATCH_4}")
    elseif(line MATCHES "^INSTANTIATE_TEST_SUITE_P[ \t]*\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
      list(APPEND names "${CMAKE_MATCH_1}_${CMAKE_MATCH_2}")
    elseif(line MATCHES "^MATCHER(_P[0-9]?)?[ \t]*\\([ \t]*([A-Za-z0-9_]+)")
      list(APPEND names ${CMAKE_MATCH_2})
    elseif(line MATCHES "^namespace")
    elseif(line MATCHES "^[A-Z][A-Z0-9_]*[ \t]*\\(")
      # Another macro's use (a class's reflection, say) declares only names unique to its use.
    elseif(line MATCHES "^(class|struct|union|enum|enum class|enum struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND names ${CMAKE_MATCH_2})
    elseif(line MATCHES "^using[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using[ \t]+([A-Za-z_][A-Za-z0-9_:]*::)([A-Za-z_][A-Za-z0-9_]*)")
      # A using-declaration names what is declared elsewhere: two files may both make it, but
      # not beside a file that declares that name itself.
      list(APPEND imports ${CMAKE_MATCH_2})
    else()
      # A declaration's name: the last word before its first "(", "=", "[", "{" or the line's
      # end (a line holding ";" reaches here cut at it, as a list of its pieces).
      string(REGEX REPLACE "<[^<>]*>" "" flat "${line}")
      string(REGEX REPLACE "<[^<>]*>" "" flat "${flat}")
      # A qualified name (a member's definition) is declared elsewhere.
      if(flat MATCHES "^([^(=[{]*)")
        string(REGEX MATCHALL "[A-Za-z_~][A-Za-z0-9_:~]*" words "${CMAKE_MATCH_1}")
        list(LENGTH words count)
        if(count GREATER 0)
          list(GET words -1 word)
          if(NOT word IN_LIST ev_unity_keywords AND NOT word MATCHES "::")
            list(APPEND names ${word})
          endif()
        endif()
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out_names} "${names}" PARENT_SCOPE)
  set(${out_imports} "${imports}" PARENT_SCOPE)
  set(${out_using} ${using} PARENT_SCOPE)
  set(${out_macros} "${macros}" PARENT_SCOPE)
endfunction()

# Replaces the C++ sources of <target> by batches of them (in the build folder's unity/<target>).
function(ev_unity_batches target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(owner ${target} SOURCE_DIR)
  set(batched "")
  foreach(src IN LISTS srcs)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${owner}/${src})
    endif()
    get_filename_component(stem ${src} NAME)
    if(NOT src MATCHES "\\.cpp$" OR stem IN_LIST EV_UNITY_ALONE)
      continue()
    endif()
    get_source_file_property(defs ${src} DIRECTORY ${owner} COMPILE_DEFINITIONS)
    set(own FALSE)
    foreach(p COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES OBJECT_DEPENDS)
      get_source_file_property(v ${src} DIRECTORY ${owner} ${p})
      if(v)
        set(own TRUE)
      endif()
    endforeach()
    if(defs MATCHES "/")
      set(own TRUE)
    endif()
    if(NOT own)
      list(APPEND batched ${src})
    endif()
  endforeach()
  if(EV_UNITY_BATCH_SIZE LESS 2 OR NOT batched)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${batched})

  # First fit, in path order: a file joins the first open batch that shares no name with it.
  set(count 0)
  foreach(src IN LISTS batched)
    ev_unity_declared(${src} names imports using macros)
    # Names the file's own definitions rename are its own already.
    get_source_file_property(defs ${src} DIRECTORY ${owner} COMPILE_DEFINITIONS)
    foreach(d IN LISTS defs)
      if(d MATCHES "^([A-Za-z_][A-Za-z0-9_]*)")
        list(REMOVE_ITEM names ${CMAKE_MATCH_1})
      endif()
    endforeach()
    set(placed -1)
    set(b 0)
    while(b LESS count)
      if(NOT batch_closed_${b})
        set(clash FALSE)
        foreach(n IN LISTS names)
          if(DEFINED batch_${b}_has_${n} OR DEFINED batch_${b}_imports_${n})
            set(clash TRUE)
            break()
          endif()
        endforeach()
        foreach(n IN LISTS imports)
          if(DEFINED batch_${b}_has_${n})
            set(clash TRUE)
            break()
          endif()
        endforeach()
        if(NOT clash)
          set(placed ${b})
          break()
        endif()
      endif()
      math(EXPR b "${b} + 1")
    endwhile()
    if(placed LESS 0)
      set(placed ${count})
      math(EXPR count "${count} + 1")
      set(batch_files_${placed} "")
      set(batch_last_${placed} "")
      set(batch_size_${placed} 0)
      set(batch_closed_${placed} FALSE)
    endif()
    foreach(n IN LISTS names)
      set(batch_${placed}_has_${n} 1)
    endforeach()
    foreach(n IN LISTS imports)
      set(batch_${placed}_imports_${n} 1)
    endforeach()
    string(MAKE_C_IDENTIFIER "${src}" key)
    set(macros_${key} "${macros}")
    if(using)
      set(batch_last_${placed} ${src})
    else()
      list(APPEND batch_files_${placed} ${src})
    endif()
    math(EXPR batch_size_${placed} "${batch_size_${placed}} + 1")
    if(using OR batch_size_${placed} GREATER_EQUAL EV_UNITY_BATCH_SIZE)
      set(batch_closed_${placed} TRUE)
    endif()
  endforeach()

  set(dir ${CMAKE_BINARY_DIR}/unity/${target})
  set(generated "")
  set(b 0)
  while(b LESS count)
    set(text "// Generated by cmake/UnityBatches.cmake: these sources compile as one.\n")
    foreach(src IN LISTS batch_files_${b} batch_last_${b})
      file(RELATIVE_PATH rel ${dir} ${src})
      get_source_file_property(defs ${src} DIRECTORY ${owner} COMPILE_DEFINITIONS)
      set(undefs "")
      if(defs)
        foreach(d IN LISTS defs)
          if(d MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
            string(APPEND text "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
            list(APPEND undefs ${CMAKE_MATCH_1})
          else()
            string(APPEND text "#define ${d} 1\n")
            list(APPEND undefs ${d})
          endif()
        endforeach()
      endif()
      string(APPEND text "#include \"${rel}\"\n")
      string(MAKE_C_IDENTIFIER "${src}" key)
      foreach(m IN LISTS macros_${key} undefs)
        string(APPEND text "#undef ${m}\n")
      endforeach()
    endforeach()
    # Written only when it changes, so configuring again rebuilds no batch that stayed.
    file(CONFIGURE OUTPUT ${dir}/batch_${b}.cpp CONTENT "${text}" @ONLY)
    list(APPEND generated ${dir}/batch_${b}.cpp)
    math(EXPR b "${b} + 1")
  endwhile()
  # Batches of an earlier configure that are no longer made.
  file(GLOB stale ${dir}/batch_*.cpp)
  list(REMOVE_ITEM stale ${generated})
  if(stale)
    file(REMOVE ${stale})
  endif()
  # The files stay in the target for editors, compiled only through their batch (a source is
  # marked in the folder that made the target, where its properties live).
  set_source_files_properties(${batched} DIRECTORY ${owner} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${generated})
  # GCC warns of a class whose base is file-local once the file is included rather than compiled;
  # in a batch every file is, and each stays in its own anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
