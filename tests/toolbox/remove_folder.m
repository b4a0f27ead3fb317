function remove_folder (folder)
% REMOVE_FOLDER  Removes a temporary folder and everything in it, if it exists.
  confirm_recursive_rmdir (false, 'local');
  if (exist (folder, 'dir'))
    rmdir (folder, 's');
  end
end
