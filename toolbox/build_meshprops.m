function build_meshprops (outputDir, eigenIncludeDir)
% BUILD_MESHPROPS  Compile the six modules with the host's own mex command.
%
%   build_meshprops (outputDir)
%   build_meshprops (outputDir, eigenIncludeDir)
%
%   Compiles mass_properties, mass_properties_jacobian, export_wavefront,
%   export_geomfile, import_wavefront and import_geomfile from the sources
%   beside this file's folder, in MATLAB or
%   in Octave (whose mex wraps mkoctfile --mex), and puts each module into
%   outputDir beside its help file, ready for addpath (outputDir).
%
%   The flags are those of the CMake build: C++17, optimised, no
%   floating-point contraction and no fast-math, so every build gives the
%   same bits; files named *_avx2.cpp are compiled for AVX2 (never FMA) and
%   chosen at run time only on CPUs that have it; *_reference.cpp, the scalar
%   reference paths, at -O2. eigenIncludeDir is the folder holding Eigen's
%   headers (the one with Eigen/Core in it); without it the EIGEN3_INCLUDE_DIR
%   environment variable, then the usual system folders are tried.

  if (nargin < 1)
    error ('build_meshprops:nargin', 'build_meshprops requires the output folder');
  end
  if (nargin < 2 || isempty (eigenIncludeDir))
    eigenIncludeDir = findEigen ();
  end
  sourceRoot = fileparts (fileparts (mfilename ('fullpath')));
  if (~exist (outputDir, 'dir'))
    mkdir (outputDir);
  end
  objectDir = tempname ();
  mkdir (objectDir);
  cleanup = onCleanup (@() removeFolder (objectDir));

  includeDirs = {'host', 'mass_properties', 'mass_properties_jacobian', 'mesh_export', 'mesh_import'};
  includeFlags = [cellfun(@(d) ['-I' fullfile(sourceRoot, d)], includeDirs, 'UniformOutput', false), ...
                  {['-I' eigenIncludeDir]}];

  % Each module: its entry point, and the folders whose other sources it needs.
  modules = {
    'mass_properties',          'mass_properties',          {'mass_properties'}
    'mass_properties_jacobian', 'mass_properties_jacobian', {'mass_properties_jacobian', 'mass_properties'}
    'export_wavefront',         'mesh_export',              {'mesh_export'}
    'export_geomfile',          'mesh_export',              {'mesh_export'}
    'import_wavefront',         'mesh_import',              {'mesh_import'}
    'import_geomfile',          'mesh_import',              {'mesh_import'}
  };
  for k = 1:size (modules, 1)
    [name, folder, libraryFolders] = modules{k, :};
    sources = {fullfile(sourceRoot, folder, [name '_mex.cpp'])};
    for f = 1:numel (libraryFolders)
      sources = [sources, librarySources(fullfile (sourceRoot, libraryFolders{f}))];
    end
    objects = cellfun (@(s) compileObject (s, objectDir, name, includeFlags), sources, ...
                       'UniformOutput', false);
    linkModule (objects, fullfile (outputDir, name));
    copyfile (fullfile (sourceRoot, folder, [name '.m']), fullfile (outputDir, [name '.m']));
    fprintf ('built %s\n', fullfile (outputDir, [name '.' mexext()]));
  end
end

% The sources of a folder that are not an entry point.
function sources = librarySources (folder)
  listing = dir (fullfile (folder, '*.cpp'));
  names = {listing.name};
  names = names(cellfun (@isempty, regexp (names, '_mex\.cpp$')));
  sources = cellfun (@(n) fullfile (folder, n), names, 'UniformOutput', false);
end

function flags = compileFlags (source)
  flags = {'-std=c++17', '-O3', '-DNDEBUG', '-ffp-contract=off', '-fno-fast-math', ...
           '-fvisibility=hidden'};
  if (~isempty (regexp (source, '_avx2\.cpp$', 'once')))
    flags{end+1} = '-mavx2';
  elseif (~isempty (regexp (source, '_reference\.cpp$', 'once')))
    flags{end+1} = '-O2';
  end
end

function object = compileObject (source, objectDir, moduleName, includeFlags)
  [~, base] = fileparts (source);
  object = fullfile (objectDir, [moduleName '__' base '.o']);
  flags = compileFlags (source);
  if (isOctave ())
    status = mex ('-c', flags{:}, includeFlags{:}, source, '-o', object);
    if (status ~= 0)
      error ('build_meshprops:compile', 'compiling %s failed', source);
    end
  else
    % MATLAB: the flags go through its CXXFLAGS variable; the separate
    % complex API is the one the sources are written for.
    mex ('-c', '-R2017b', ['CXXFLAGS=$CXXFLAGS ' strjoin(flags, ' ')], includeFlags{:}, ...
         source, '-outdir', objectDir);
    movefile (fullfile (objectDir, [base '.o']), object);
  end
end

function linkModule (objects, output)
  if (isOctave ())
    status = mex (objects{:}, '-o', [output '.mex']);
    if (status ~= 0)
      error ('build_meshprops:link', 'linking %s failed', output);
    end
  else
    [folder, name] = fileparts (output);
    mex ('-R2017b', objects{:}, '-outdir', folder, '-output', name);
  end
end

function folder = findEigen ()
  candidates = {getenv('EIGEN3_INCLUDE_DIR'), '/usr/include/eigen3', ...
                '/usr/local/include/eigen3', '/opt/homebrew/include/eigen3'};
  for k = 1:numel (candidates)
    if (~isempty (candidates{k}) && exist (fullfile (candidates{k}, 'Eigen', 'Core'), 'file'))
      folder = candidates{k};
      return;
    end
  end
  error ('build_meshprops:eigen', ...
         'Eigen not found: pass its include folder as the second argument');
end

function yes = isOctave ()
  yes = exist ('OCTAVE_VERSION', 'builtin') ~= 0;
end

function removeFolder (folder)
  if (exist (folder, 'dir'))
    if (isOctave ())
      confirm_recursive_rmdir (false, 'local');
    end
    rmdir (folder, 's');
  end
end
